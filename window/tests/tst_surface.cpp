// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "artwork.h"
#include "captionlabel.h"
#include "colour.h"
#include "files.h"
#include "legibility.h"
#include "scale.h"
#include "tavolarun.h"
#include "unit.h"

#include <QAccessible>
#include <QImage>
#include <QSignalSpy>

using namespace metrolle;
using namespace Qt::StringLiterals;
using testing::Run;

class TestSurface : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void paintsTheBandsOfTheQuestion();
    void aWrongAnswerTurnsItBlackUntilTheNextQuestion();
    void transparentLabelsShowTheBands();
    void keepsThePictureWholeWhenResized_data();
    void keepsThePictureWholeWhenResized();
    void marksTheSourceRedAndTheTargetGreen();
    void captionsReadOnEveryBackground();
    void aLongTextEndsWhereItsPlaceEnds_data();
    void aLongTextEndsWhereItsPlaceEnds();

private:
    QImage grabSurface() const { return run->find("surface")->grab().toImage(); }
    // A column right of the ladder, where nothing but the background is drawn.
    int freeColumn() const { return run->find("surface")->width() - 3; }
    void checkBands(const QImage &image, int tintRed, int tintGreen) const;
    void nextQuestion() const;

    std::unique_ptr<Run> run;
};

void TestSurface::initTestCase()
{
    artwork::substituteFonts();
}

void TestSurface::init()
{
    run = std::make_unique<Run>();
    run->startAndActivate();
    run->window()->showNormal();
    run->window()->resize(1000, 700);
    QTRY_COMPARE(run->find("surface")->width(), 1000);
}

void TestSurface::cleanup()
{
    run.reset();
}

void TestSurface::checkBands(const QImage &image, int tintRed, int tintGreen) const
{
    const int x = freeColumn();
    const int bottom = image.height() - 1;
    QCOMPARE(image.pixelColor(x, 0), QColor(20 * tintRed, 20 * tintGreen, 0));
    QCOMPARE(image.pixelColor(x, bottom), QColor(20 * tintRed, 20 * tintGreen, 255));
    // Blue never falls going down, and no row is left unpainted.
    int previousBlue = -1;
    for (int y = 0; y <= bottom; ++y) {
        const QColor pixel = image.pixelColor(x, y);
        QCOMPARE(pixel.red(), 20 * tintRed);
        QCOMPARE(pixel.green(), 20 * tintGreen);
        QVERIFY(pixel.blue() >= previousBlue);
        previousBlue = pixel.blue();
    }
}

void TestSurface::nextQuestion() const
{
    QTest::keyClick(run->find("txtAnswer"), Qt::Key_Return);      // judged
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // next question
}

void TestSurface::paintsTheBandsOfTheQuestion()
{
    QSignalSpy posed(&run->window()->game(), &Game::questionPosed);
    for (int i = 0; i < 3; ++i) {
        nextQuestion();
        QCOMPARE(posed.size(), i + 1);
        const auto question = posed.last().first().value<Question>();
        QVERIFY(question.tintRed >= 1 && question.tintRed <= 9);
        checkBands(grabSurface(), question.tintRed, question.tintGreen);
    }
}

void TestSurface::aWrongAnswerTurnsItBlackUntilTheNextQuestion()
{
    QSignalSpy posed(&run->window()->game(), &Game::questionPosed);
    run->answer(u"?"_s);
    const QImage black = grabSurface();
    for (int y : {0, black.height() / 2, black.height() - 1})
        QCOMPARE(black.pixelColor(freeColumn(), y), QColor(Qt::black));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const auto question = posed.last().first().value<Question>();
    checkBands(grabSurface(), question.tintRed, question.tintGreen);
}

void TestSurface::transparentLabelsShowTheBands()
{
    const BackgroundPicture picture = run->background();
    QVERIFY(picture.banded);
    QWidget *message = run->find("lblMessage"); // empty while a question is open
    const QPoint centre = message->geometry().center();
    const QImage image = grabSurface();
    const int band = bandAt(centre.y(), image.height());
    QCOMPARE(image.pixelColor(centre),
             toQColor(bandColour(band, picture.tintRed, picture.tintGreen)));
}

void TestSurface::keepsThePictureWholeWhenResized_data()
{
    QTest::addColumn<bool>("wrong");
    QTest::newRow("bands") << false;
    QTest::newRow("black") << true;
}

void TestSurface::keepsThePictureWholeWhenResized()
{
    QFETCH(bool, wrong);
    if (wrong)
        run->answer(u"?"_s);
    const BackgroundPicture picture = run->background();
    for (QSize size : {QSize(1200, 900), QSize(850, 500)}) {
        run->window()->resize(size);
        QTRY_COMPARE(run->window()->size(), size);
        const QImage image = grabSurface();
        if (wrong) {
            for (int y = 0; y < image.height(); y += 7)
                QCOMPARE(image.pixelColor(freeColumn(), y), QColor(Qt::black));
            QCOMPARE(image.pixelColor(freeColumn(), image.height() - 1), QColor(Qt::black));
        } else {
            checkBands(image, picture.tintRed, picture.tintGreen);
        }
    }
}

void TestSurface::marksTheSourceRedAndTheTargetGreen()
{
    // The window is not at the design size: the marks' sizes follow the layout's.
    const LayoutScale scale = LayoutScale::forSurface(run->find("surface")->size());
    QVERIFY(scale.factor() != 1.0);
    for (int question = 0; question < 20; ++question) {
        const QString source = run->box("Text3");
        const QString target = run->find<QPlainTextEdit>("Text4")->toPlainText();
        QStringList red, green;
        for (int box = 0; box < 7; ++box) {
            auto *ladderBox = run->find<QLineEdit>(qPrintable(u"Text1(%1)"_s.arg(box)));
            const QColor colour = ladderBox->palette().color(QPalette::Text);
            const double points = ladderBox->font().pointSizeF() / scale.factor();
            const QString unit = ladderBox->text().toLower(); // "Km" on the ladder
            if (colour == QColor(255, 0, 0) && qFuzzyCompare(points, 24))
                red.append(unit);
            else if (colour == QColor(0, 255, 0) && qFuzzyCompare(points, 24))
                green.append(unit);
            else
                QVERIFY2(colour == QColor(Qt::black) && qFuzzyCompare(points, 18),
                         qPrintable(unit));
        }
        QCOMPARE(red, QStringList{source});
        QCOMPARE(green, QStringList{target});
        nextQuestion();
    }
}

void TestSurface::captionsReadOnEveryBackground()
{
    run = std::make_unique<Run>();
    run->dialogs.textAnswers = {u"Ugo"_s, QString()};
    QVERIFY(testing::writeFile(run->records.path() + u"eq.txt"_s, "12\r\n"));
    QVERIFY(testing::writeFile(run->records.path() + u"neq.txt"_s, "Eva\r\n"));
    run->startAndActivate();
    run->answer(u"?"_s); // a verdict and all three counts on show
    QList<CaptionLabel *> captions;
    for (auto *caption : run->window()->findChildren<CaptionLabel *>()) {
        if (caption->text().isEmpty())
            continue;
        // Without anti-aliasing every pixel is the text, its outline or what is behind.
        QFont font = caption->font();
        font.setStyleStrategy(QFont::NoAntialias);
        caption->setFont(font);
        captions.append(caption);
    }
    QCOMPARE(captions.size(), 15);
    auto *surface = run->find<Surface>("surface");

    QList<BackgroundPicture> pictures{BackgroundPicture::plainColour({0, 0, 0})};
    for (int tintRed = 1; tintRed <= 9; ++tintRed) {
        for (int tintGreen = 0; tintGreen <= 9; ++tintGreen)
            pictures.append(BackgroundPicture::bands(tintRed, tintGreen));
    }
    for (const BackgroundPicture &picture : pictures) {
        if (picture.banded)
            surface->paintBands(picture.tintRed, picture.tintGreen);
        else
            surface->setBackgroundColour(picture.plain);
        const QImage image = grabSurface();
        for (CaptionLabel *caption : captions) {
            const QColor text = caption->palette().color(caption->foregroundRole());
            const qreal ratio = image.devicePixelRatio(); // the grab is in device pixels
            const QRect logical = caption->contentsRect().translated(caption->pos());
            const QRect room(logical.topLeft() * ratio, logical.size() * ratio);
            // Every pixel of a glyph against every pixel that touches it.
            int inked = 0;
            double worst = 21;
            for (int y = room.top(); y <= room.bottom(); ++y) {
                for (int x = room.left(); x <= room.right(); ++x) {
                    if (image.pixelColor(x, y) != text)
                        continue;
                    ++inked;
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            const QColor next = image.pixelColor(x + dx, y + dy);
                            if (next != text)
                                worst = std::min(worst, contrastRatio(toRgb(text), toRgb(next)));
                        }
                    }
                }
            }
            QVERIFY2(inked > 0 && worst >= legibleContrast,
                     qPrintable(u"%1 on tint %2,%3 (banded %4): %5 pixels, %6:1"_s
                                    .arg(caption->objectName())
                                    .arg(picture.tintRed)
                                    .arg(picture.tintGreen)
                                    .arg(picture.banded)
                                    .arg(inked)
                                    .arg(worst)));
        }
    }
}

void TestSurface::aLongTextEndsWhereItsPlaceEnds_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QByteArray>("nextOnTheRow"); // where its place ends
    QTest::addColumn<bool>("fromTheRecord");      // else the name typed at the start
    QTest::addColumn<bool>("heardWhole");         // a screen reader hears the whole name
    QTest::newRow("the player's name, before the ladder")
        << QByteArray("lblnome1") << QByteArray("Shape1(0)") << false << true;
    QTest::newRow("the record's holder, before \"con punti\"")
        << QByteArray("lblnome") << QByteArray("Label13") << true << false;
    QTest::newRow("the record's score, before the ladder")
        << QByteArray("lblpunti") << QByteArray("Shape1(0)") << true << false;
}

void TestSurface::aLongTextEndsWhereItsPlaceEnds()
{
    QFETCH(QByteArray, control);
    QFETCH(QByteArray, nextOnTheRow);
    QFETCH(bool, fromTheRecord);
    QFETCH(bool, heardWhole);
    const QString text = QString(300, u'M');
    run = std::make_unique<Run>();
    if (fromTheRecord) {
        for (const QString &file : {u"eq.txt"_s, u"neq.txt"_s})
            QVERIFY(testing::writeFile(run->records.path() + file, text.toLatin1() + "\r\n"));
    } else {
        run->dialogs.textAnswers = {text, QString()};
    }
    run->startAndActivate();
    auto *label = run->find<QLabel>(control.constData());
    QVERIFY(label->text().endsWith(u'…'));
    QVERIFY(label->text().size() > 3);
    QVERIFY(label->toolTip().startsWith(text));
    if (heardWhole)
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), text);
    const QWidget *next = run->find(nextOnTheRow.constData());
    for (QSize size : {QSize(1920, 1080), QSize(700, 500)}) {
        run->window()->showNormal();
        run->window()->resize(size);
        QTRY_COMPARE(run->window()->size(), size);
        QVERIFY(label->geometry().right() < next->x());
        QVERIFY(label->geometry().right() >= next->x() - 2 * label->height());
    }
}

QTEST_MAIN(TestSurface)
#include "tst_surface.moc"
