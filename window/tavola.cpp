// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "tavola.h"

#include "artwork.h"
#include "captionlabel.h"
#include "controllooks.h"
#include "glyphstore.h"
#include "layout.h"
#include "onscreenkeys.h"
#include "paintcache.h"
#include "surface.h"
#include "touchwatch.h"
#include "tunables.h"
#include "unit.h"
#include "unshownquiet.h"
#include "windowtexts.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace metrolle {

Tavola::Tavola(const GameServices &services, const MenuTexts &menuTexts, QWidget *parent,
               TavolaOptions options) :
    QMainWindow(parent), // the window first, then what it holds
    game_(services), menuTexts_(menuTexts), options_(options),
    glyphs_(std::make_unique<GlyphStore>()), controls_(options.widgets, *glyphs_)
{
    setObjectName(QStringLiteral("Tavola"));
    // Qt keeps accessibility factories and handlers for the whole process:
    // install them once.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(ControlFactory::accessibleInterface);
        QAccessible::installFactory(CaptionLabel::accessibleInterface);
        keepUnshownWindowsQuiet();
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setWindowTitle(WindowTexts::windowCaption());
    // Shown maximized; this is the size to restore to, or where nothing maximizes.
    resize(layout::windowWidth / twipsPerPixel, layout::windowHeight / twipsPerPixel);
    clockTimer_ = new QTimer(this);
    clockTimer_->setObjectName(QLatin1StringView(layout::name::clockTimer));
    clockTimer_->setInterval(tunables::tickMs);
    // The cursor blinks while the pupil is at it and then stays lit.
    platformFlashTime_ = QApplication::cursorFlashTime();
    blinkTimeout_ = new QTimer(this);
    blinkTimeout_->setObjectName(QStringLiteral("cursorBlinkTimeout"));
    blinkTimeout_->setInterval(tunables::blinkMs);
    blinkTimeout_->setSingleShot(true);
    connect(blinkTimeout_, &QTimer::timeout, this, [] { QApplication::setCursorFlashTime(0); });
    // The controls are built once the first dialog is answered, while the pupil
    // reads the next one: built before it they would hold it back by half again,
    // built after the last one they would hold back the first question.
    connect(&game_, &Game::playerNamed, this, [this] {
        build();
        showPlayer();
    });
}

Tavola::~Tavola()
{
    QApplication::setCursorFlashTime(platformFlashTime_);
}

void Tavola::keepCursorBlinking()
{
    QApplication::setCursorFlashTime(platformFlashTime_);
    blinkTimeout_->start();
}

void Tavola::build()
{
    if (surface_)
        return;
    surface_ = new Surface(this);
    surface_->setObjectName(QStringLiteral("surface"));
    surface_->setCursor(artwork::gamePointer());
    setCentralWidget(surface_);
    buildControls();
    buildMenu(menuTexts_);
    wireGame();
    if (options_.touch) {
        if (options_.touch->inUse())
            showAnswerPad();
        else
            connect(options_.touch, &TouchWatch::cameIntoUse, this, &Tavola::showAnswerPad);
    }
}

void Tavola::showAnswerPad()
{
    if (answerPad_)
        return;
    answerPad_ = new KeyGrid(ScreenKeys::answerPad(game_.decimalSeparator()), surface_);
    answerPad_->setObjectName(QLatin1StringView(layout::name::answerPad));
    connect(answerPad_, &KeyGrid::struck, this, &Tavola::strikePadKey);
    answerPad_->show();
    // The layout makes room for it where the surface has none to spare.
    laidOutFor_ = {};
    if (surface_->isVisible())
        rescale();
}

void Tavola::placeAnswerPad()
{
    // Centred in the column beside the layout, and on the layout's height.
    const QSize size = answerPad_->sizeForKeySide(scale_.pixels(layout::padKeySide));
    const QRect drawn = scale_.place(0, 0, designWidthTwips, designHeightTwips);
    const int spare = surface_->width() - (drawn.right() + 1);
    answerPad_->setGeometry(
        QRect(QPoint(drawn.right() + 1 + std::max(0, (spare - size.width()) / 2),
                     std::max(0, (drawn.height() - size.height()) / 2)),
              size));
}

void Tavola::strikePadKey(const ScreenKey &key)
{
    // Invio is Enter in the answer box: it hands the answer in, or poses the
    // next question once it is judged. The other keys type only while a
    // question is open, as the keyboard's do only there.
    if (key.key == Qt::Key_Return || game_.isQuestionOpen())
        typeKey(answerBox_, key.key, key.text);
}

void Tavola::buildControls()
{
    // A new question repaints the bands; the controls whose looks did not
    // change are put back as they were, not drawn again.
    if (options_.keepLooks)
        paintCache_ = new PaintCache(this);
    controls_.build(surface_);
    for (QWidget *widget : controls_.controls()) {
        widget->installEventFilter(this);
        if (paintCache_)
            paintCache_->keep(widget);
    }

    using namespace layout::name;
    answerBox_ = controls_.control<QLineEdit>(answerBox);
    quantityBox_ = controls_.control<QLineEdit>(quantityBox);
    sourceUnitBox_ = controls_.control<QLineEdit>(sourceUnitBox);
    targetUnitBox_ = controls_.control<QPlainTextEdit>(targetUnitBox);
    hiddenBox_ = controls_.control<QLineEdit>(hiddenBox);
    nextButton_ = controls_.control<QPushButton>(nextButton);
    exitButton_ = controls_.control<QPushButton>(exitButton);
    expectedAnswerLabel_ = controls_.control<QLabel>(expectedAnswerLabel);
    verdictLabel_ = controls_.control<QLabel>(verdictLabel);
    rightCountLabel_ = controls_.control<QLabel>(rightCountLabel);
    wrongCountLabel_ = controls_.control<QLabel>(wrongCountLabel);
    totalCountLabel_ = controls_.control<QLabel>(totalCountLabel);
    playerLabel_ = controls_.control<QLabel>(playerLabel);
    recordHolderLabel_ = controls_.control<QLabel>(recordHolderLabel);
    recordScoreLabel_ = controls_.control<QLabel>(recordScoreLabel);
    clockLabel_ = controls_.control<QLabel>(clockLabel);
    clockPicture_ = controls_.control<QLabel>(clockPicture);
    ladderBackdrop_ = controls_.control<QWidget>(ladderBackdrop);
    for (std::size_t box = 0; box < ladderBoxes.size(); ++box)
        ladderBoxes_.at(box) = controls_.control<QLineEdit>(ladderBoxes.at(box));

    for (const layout::AccessibleName &entry : layout::accessibleNames())
        controls_.control<QWidget>(entry.control)
            ->setAccessibleName(layout::translated(entry.name));
    for (std::size_t box = 0; box < ladderBoxes_.size(); ++box)
        ladderBoxes_.at(box)->setAccessibleName(
            WindowTexts::ladderBoxName(unitOfLadderBox(box), LadderLook::Neutral));

    const auto order = layout::tabOrder();
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(controls_.control<QWidget>(order[i - 1]), controls_.control<QWidget>(order[i]));

    surface_->installEventFilter(this);
    // A hidden surface has no size worth laying out for: showing it sends
    // the resize that lays the controls out.
    if (surface_->isVisible())
        rescale();
}

bool Tavola::awaitsItsSize() const
{
    return (windowState() & Qt::WindowMaximized) &&
           !(windowHandle() && windowHandle()->isExposed());
}

void Tavola::rescale()
{
    layoutPending_ = false;
    const QSize pixels = surface_->size() * surface_->devicePixelRatioF();
    if (pixels == laidOutFor_)
        return; // fonts matched and controls placed for this size already
    laidOutFor_ = pixels;
    if (answerPad_) {
        const int padColumn =
            answerPad_->sizeForKeySide(layout::padKeySide).width() + 2 * layout::padMargin;
        scale_ = LayoutScale::forSurface(surface_->size(), padColumn * twipsPerPixel);
        placeAnswerPad();
    } else {
        scale_ = LayoutScale::forSurface(surface_->size());
    }
    controls_.place(scale_);
    showPlayer();
    showRecord();
    updateHalos();
    controls_.outlineBoxes();
}

void Tavola::updateHalos()
{
    controls_.outlineCaptions(surface_->picture(), surface_->height());
}

void Tavola::showPlayer()
{
    showWithin(playerLabel_, game_.playerName(), ladderBackdrop_->x());
    playerLabel_->setAccessibleName(game_.playerName());
}

void Tavola::showRecord()
{
    const RecordTexts &record = game_.shownRecord();
    showWithin(recordHolderLabel_, record.holder,
               controls_.control<QWidget>(layout::name::recordPointsCaption)->x());
    showWithin(recordScoreLabel_, record.score, ladderBackdrop_->x());
}

void Tavola::showWithin(QLabel *label, const QString &caption, int right)
{
    // Text too long for its place ends with "…" where the next caption or the
    // ladder begins; the label's tooltip still tells the whole of it.
    label->setToolTip(caption);
    showCaption(label, caption);
    const int room = right - label->x();
    if (label->width() <= room)
        return;
    QString line = caption;
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    const QFontMetrics metrics = label->fontMetrics();
    const int chrome = label->width() - metrics.horizontalAdvance(line);
    showCaption(label, metrics.elidedText(line, Qt::ElideRight, std::max(0, room - chrome)));
}

void Tavola::buildMenu(const MenuTexts &menuTexts)
{
    QAction *institution = menuBar()->addAction(menuTexts.institution);
    institution->setObjectName(QLatin1StringView(layout::name::institutionEntry));
    QAction *credits = menuBar()->addAction(menuTexts.credits);
    credits->setObjectName(QLatin1StringView(layout::name::creditsEntry));
    QAction *next = menuBar()->addAction(WindowTexts::restartEntry());
    next->setObjectName(QLatin1StringView(layout::name::restartEntry));
    connect(next, &QAction::triggered, this, &Tavola::askRestart);
    scaleMenu();
    if (paintCache_)
        paintCache_->keep(menuBar());
}

void Tavola::askRestart()
{
    // Opened from the keyboard, the menu bar holds the focus, and the window
    // would give it back to the menu bar once the question closes: the
    // control that had it gets it back instead, the answer box while a
    // question is open. (Opened with the mouse, it never left the control.)
    QWidget *before = lastFocusedControl_;
    game_.askRestart();
    if (before)
        before->setFocus(Qt::OtherFocusReason);
}

void Tavola::wireGame()
{
    connect(surface_, &Surface::pictureChanged, this, &Tavola::updateHalos);
    connect(&game_, &Game::recordShown, this, &Tavola::showRecord);
    connect(&game_, &Game::questionPosed, this, &Tavola::showQuestion);
    connect(&game_, &Game::answerJudged, this, &Tavola::showVerdict);
    connect(&game_, &Game::restartRequested, this, &Tavola::restartRequested);
    connect(&game_, &Game::timerSwitched, this, &Tavola::switchTimer);
    connect(&game_, &Game::clockShown, this, [this](const QString &clockText) {
        clockText_ = clockText;
        showCaption(clockLabel_, clockText);
        updateCaption();
    });
    connect(clockTimer_, &QTimer::timeout, &game_, &Game::tick);
    connect(nextButton_, &QPushButton::clicked, &game_, &Game::poseQuestion);
    connect(exitButton_, &QPushButton::clicked, this, &Tavola::exitRequested);
    connect(answerBox_, &QLineEdit::returnPressed, this,
            [this] { game_.submitAnswer(answerBox_->text()); });
}

void Tavola::load()
{
    game_.load();
    build(); // already built when the pupil gave a name; this is the guard
}

void Tavola::showQuestion(const Question &question)
{
    const Unit &sourceUnit = unitAt(question.sourceUnit);
    const Unit &targetUnit = unitAt(question.targetUnit);
    const QString source = QString::fromLatin1(sourceUnit.symbol);
    const QString target = QString::fromLatin1(targetUnit.symbol);
    answerBox_->clear();
    showCaption(verdictLabel_, {});
    hiddenBox_->clear();
    showCaption(expectedAnswerLabel_, question.expectedText);
    quantityBox_->setText(QString::number(question.quantity));
    sourceUnitBox_->setText(source);
    targetUnitBox_->setPlainText(target);
    showLadder(ladderLooksFor(question));
    surface_->paintBands(question.tintRed, question.tintGreen);
    // The symbols stay on screen; a screen reader says the units in words,
    // and the question when the focus lands in the answer box.
    sourceUnitBox_->setAccessibleName(WindowTexts::namedValue(
        layout::translated(layout::accessibleNameOf(layout::name::sourceUnitBox)),
        WindowTexts::unitInWords(sourceUnit, 0)));
    targetUnitBox_->setAccessibleName(WindowTexts::namedValue(
        layout::translated(layout::accessibleNameOf(layout::name::targetUnitBox)),
        WindowTexts::unitInWords(targetUnit, 0)));
    answerBox_->setAccessibleDescription(
        WindowTexts::questionDescription(targetUnit, question.quantity, sourceUnit));
    answerBox_->setFocus();
    keepCursorBlinking();
    nextButton_->setEnabled(false);
}

void Tavola::showVerdict(const Verdict &verdict)
{
    const GameState &state = game_.state();
    showCaption(verdictLabel_, verdict.message);
    if (!verdict.right) {
        surface_->setBackgroundColour({0, 0, 0});
        showCaption(wrongCountLabel_, formatCount(state.wrongCount));
    }
    showCaption(rightCountLabel_, formatCount(state.correctCount));
    showCaption(totalCountLabel_, formatCount(state.correctCount + state.wrongCount));
    // Read out when the focus lands on the button, right after the verdict.
    nextButton_->setAccessibleDescription(
        WindowTexts::verdictDescription(verdict.message, rightCountLabel_->text(),
                                        wrongCountLabel_->text(), totalCountLabel_->text()));
    nextButton_->setEnabled(true);
    nextButton_->setFocus();
}

void Tavola::showLadder(const LadderLooks &looks)
{
    controls_.showLadder(looks);
    for (std::size_t box = 0; box < looks.size(); ++box)
        ladderBoxes_.at(box)->setAccessibleName(
            WindowTexts::ladderBoxName(unitOfLadderBox(box), looks.at(box)));
}

bool Tavola::eventFilter(QObject *watched, QEvent *event)
{
    // The layout follows the surface at once, whatever resized it. Keys the
    // controls pass on to the surface have been handled by them already.
    if (watched == surface_) {
        // A window shown maximized gets the size it is restored to first, then
        // the one the window manager gives it: it is laid out once, for the
        // size it is first shown at.
        if (event->type() == QEvent::Resize) {
            if (awaitsItsSize())
                layoutPending_ = true;
            else
                rescale();
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched == windowHandle()) {
        if (event->type() == QEvent::Expose && layoutPending_ && windowHandle()->isExposed())
            rescale();
        return QMainWindow::eventFilter(watched, event);
    }
    // cmdNext is the default button: while it is enabled, Enter anywhere but on
    // another push button clicks it.
    if (event->type() == QEvent::FocusIn)
        lastFocusedControl_ = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::KeyPress) {
        keepCursorBlinking();
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        // Alt with a key is a shortcut: one that does nothing now (Alt+N while
        // the button is disabled) must not type its letter into a text box.
        // Ctrl+Alt is AltGr on Windows, which types characters of its own.
        const Qt::KeyboardModifiers modifiers = keyEvent->modifiers();
        if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) &&
            !keyEvent->text().isEmpty() && keyEvent->text().at(0).isPrint())
            return true;
        // The keypad's decimal key types the separator the answer is judged
        // with, whatever the keyboard layout puts on it, as spreadsheets do.
        const bool isKeypadDecimal = (keyEvent->modifiers() & Qt::KeypadModifier) &&
                                     (key == Qt::Key_Period || key == Qt::Key_Comma);
        if (watched == answerBox_ && isKeypadDecimal) {
            answerBox_->insert(game_.decimalSeparator());
            return true;
        }
        const bool isEnter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (isEnter && nextButton_->isEnabled() && !qobject_cast<QPushButton *>(watched)) {
            nextButton_->click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tavola::switchTimer(bool on)
{
    timerWanted_ = on;
    // The clock starts while the startup dialogs are still up; its ticks wait
    // for the window.
    if (on && isVisible())
        clockTimer_->start();
    else if (!on)
        clockTimer_->stop();
}

void Tavola::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Its first expose lays out a window shown maximized.
    if (QWindow *handle = windowHandle())
        handle->installEventFilter(this);
    if (timerWanted_ && !clockTimer_->isActive())
        clockTimer_->start();
    // The first question comes with the window's first show in each load: later
    // shows and activations (dialogs closing, focus coming back) leave it alone.
    if (!firstQuestionPosed_) {
        firstQuestionPosed_ = true;
        game_.poseQuestion();
    }
}

void Tavola::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    updateCaption();
    if (surface_)
        scaleMenu();
}

void Tavola::scaleMenu()
{
    // From the window's size, which the menu bar's height leaves alone.
    menuBar()->setFont(fontAtScale(QApplication::font(menuBar()), size()));
}

void Tavola::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        updateCaption();
}

void Tavola::updateCaption()
{
    if (isMinimized())
        showTimeInCaption();
    else
        setWindowTitle(WindowTexts::windowCaption());
}

void Tavola::showTimeInCaption()
{
    setWindowTitle(clockText_);
}

void Tavola::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit exitRequested();
}

} // namespace metrolle
