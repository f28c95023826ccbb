// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "artwork.h"
#include "captionlabel.h"
#include "colour.h"
#include "controllooks.h"
#include "files.h"
#include "legibility.h"
#include "pixels.h"
#include "scale.h"
#include "tavolarun.h"
#include "unit.h"

#include <QAccessible>
#include <QImage>
#include <QSignalSpy>
#include <QtMath>
#include <cmath>
#include <map>

using namespace metrolle;
using namespace Qt::StringLiterals;
using testing::Run;

namespace {

// Colour vision without red or green cones: Machado, Oliveira and Fernandes
// (2009) at severity 1.0, row by row, applied to linear RGB.
using Simulation = std::array<double, 9>;
constexpr Simulation protanope{0.152286, 1.052583,  -0.204868, 0.114503, 0.786281,
                               0.099216, -0.003882, -0.048116, 1.051998};
constexpr Simulation trichromat{1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr Simulation deuteranope{0.367322, 0.860646,  -0.227968, 0.280085, 0.672501,
                                 0.047413, -0.011820, 0.042940,  0.968881};

double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The relative luminance of a pixel as the simulated eye sees it.
double seenLuminance(QColor pixel, const Simulation &simulation)
{
    const std::array<double, 3> rgb{linear(pixel.red()), linear(pixel.green()),
                                    linear(pixel.blue())};
    const std::array<double, 3> weight{0.2126, 0.7152, 0.0722};
    double luminance = 0;
    for (std::size_t row = 0; row < 3; ++row) {
        double seen = 0;
        for (std::size_t column = 0; column < 3; ++column)
            seen += simulation.at(3 * row + column) * rgb.at(column);
        luminance += weight.at(row) * std::clamp(seen, 0.0, 1.0);
    }
    return luminance;
}

// The text of a box as a shape: the pixels whose luminance stands out from
// the box's background by at least half of the most any pixel does. Dark red
// and light green ink give the same shape, so only what needs no colour counts.
struct Ink
{
    int width = 0;
    int height = 0;
    std::vector<bool> pixels;
    double strongest = 0; // the largest luminance step from the background

    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height &&
               pixels.at(std::size_t(y) * std::size_t(width) + std::size_t(x));
    }
};

Ink inkOf(const QImage &image, const QRect &box, const Simulation &simulation)
{
    Ink ink{box.width(), box.height(), {}, 0};
    const double background = seenLuminance(image.pixelColor(box.topLeft()), simulation);
    std::vector<double> steps;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            steps.push_back(
                std::abs(seenLuminance(image.pixelColor(x, y), simulation) - background));
            ink.strongest = std::max(ink.strongest, steps.back());
        }
    }
    for (double step : steps)
        ink.pixels.push_back(step >= ink.strongest / 2);
    return ink;
}

// The share of their pixels by which two shapes differ where they overlap
// best: centred text that only moves a little is no cue.
double difference(const Ink &a, const Ink &b)
{
    const int reach = 3;
    double least = 1;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            int differing = 0;
            int either = 0;
            for (int y = -reach; y < a.height + reach; ++y) {
                for (int x = -reach; x < a.width + reach; ++x) {
                    const bool p = a.at(x, y);
                    const bool q = b.at(x + dx, y + dy);
                    differing += p != q;
                    either += p || q;
                }
            }
            least = std::min(least, double(differing) / std::max(either, 1));
        }
    }
    return least;
}

// Every pixel of a glyph (exactly the text's colour) within room against every
// pixel that touches it: how many there are, and the lowest contrast.
template <typename Contrast>
std::pair<int, double> worstAroundGlyphs(const QImage &image, const QRect &room, QColor text,
                                         Contrast contrast)
{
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
                        worst = std::min(worst, contrast(text, next));
                }
            }
        }
    }
    return {inked, worst};
}

} // namespace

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
    void marksReadApartWithoutColour_data();
    void marksReadApartWithoutColour();
    void captionsReadOnEveryBackground();
    void greenUnitsReadOnTheirBoxes_data();
    void greenUnitsReadOnTheirBoxes();
    void framesAreWhole_data();
    void framesAreWhole();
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
    useGameStyle();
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
            const QString name = ladderBox->accessibleName(); // "Chilometri, unità di partenza"
            if (colour == QColor(255, 0, 0) && qFuzzyCompare(points, 24))
                red.append(unit + name.section(u',', 1));
            else if (colour == QColor(0, 255, 0) && qFuzzyCompare(points, 24))
                green.append(unit + name.section(u',', 1));
            else
                QVERIFY2(colour == QColor(Qt::black) && qFuzzyCompare(points, 18) &&
                             !name.contains(u','),
                         qPrintable(unit));
        }
        QCOMPARE(red, QStringList{source + u" unità di partenza"_s});
        QCOMPARE(green, QStringList{target + u" unità di arrivo"_s});
        nextQuestion();
    }
}

void TestSurface::marksReadApartWithoutColour_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<Simulation>("simulation");
    QTest::newRow("1366x768, protanope") << QSize(1366, 768) << protanope;
    QTest::newRow("1366x768, deuteranope") << QSize(1366, 768) << deuteranope;
    QTest::newRow("1920x1080, protanope") << QSize(1920, 1080) << protanope;
    QTest::newRow("1920x1080, deuteranope") << QSize(1920, 1080) << deuteranope;
}

void TestSurface::marksReadApartWithoutColour()
{
    QFETCH(QSize, window);
    QFETCH(Simulation, simulation);
    run->window()->resize(window);
    QTRY_COMPARE(run->window()->size(), window);
    QWidget *surface = run->find("surface");

    // Each box is compared with itself in its other looks, so that its letters
    // play no part. Questions until every box has been seen source, target and neither.
    std::map<std::pair<int, QString>, Ink> seen; // by box and what it is
    for (int question = 0; question < 300 && seen.size() < 21; ++question) {
        const QString source = run->box("Text3");
        const QString target = run->find<QPlainTextEdit>("Text4")->toPlainText();
        const QImage image = grabSurface();
        const qreal ratio = image.devicePixelRatio();
        for (int box = 0; box < 7; ++box) {
            auto *ladderBox = run->find<QLineEdit>(qPrintable(u"Text1(%1)"_s.arg(box)));
            const QString unit = ladderBox->text().toLower();
            const QString is = unit == source   ? u"source"_s
                               : unit == target ? u"target"_s
                                                : u"neither"_s;
            const QRect logical(ladderBox->mapTo(surface, QPoint()), ladderBox->size());
            const QRect room(logical.topLeft() * ratio, logical.size() * ratio);
            if (!seen.count({box, is}))
                seen.emplace(std::pair{box, is}, inkOf(image, room, simulation));
        }
        nextQuestion();
    }
    QCOMPARE(seen.size(), 21U);

    for (int box = 0; box < 7; ++box) {
        const Ink &source = seen.at({box, u"source"_s});
        const Ink &target = seen.at({box, u"target"_s});
        const Ink &neither = seen.at({box, u"neither"_s});
        // Green on white is the faintest: about 0.23 to a protanope.
        for (const Ink *ink : {&source, &target, &neither})
            QVERIFY2(ink->strongest > 0.2,
                     qPrintable(u"box %1: %2"_s.arg(box).arg(ink->strongest)));
        const double apart = difference(source, target);
        const double sourceOut = difference(source, neither);
        const double targetOut = difference(target, neither);
        QVERIFY2(apart >= 0.2 && sourceOut >= 0.2 && targetOut >= 0.2,
                 qPrintable(u"box %1: source and target %2, source and neither %3, target and "
                            u"neither %4 of their pixels apart"_s.arg(box)
                                .arg(apart)
                                .arg(sourceOut)
                                .arg(targetOut)));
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
    const auto shownCaptions = run->window()->findChildren<CaptionLabel *>();
    for (auto *caption : shownCaptions) {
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
            const auto [inked, worst] =
                worstAroundGlyphs(image, room, text, [](QColor a, QColor b) {
                    return contrastRatio(toRgb(a), toRgb(b));
                });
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

void TestSurface::greenUnitsReadOnTheirBoxes_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<Simulation>("simulation");
    const std::pair<const char *, Simulation> eyes[] = {
        {"trichromat", trichromat}, {"protanope", protanope}, {"deuteranope", deuteranope}};
    for (QSize window : {QSize(1366, 768), QSize(1920, 1080), QSize(3840, 2160)}) {
        for (const auto &[eye, simulation] : eyes)
            QTest::addRow("%dx%d, %s", window.width(), window.height(), eye)
                << window << simulation;
    }
}

void TestSurface::greenUnitsReadOnTheirBoxes()
{
    QFETCH(QSize, window);
    QFETCH(Simulation, simulation);
    run->window()->resize(window);
    QTRY_COMPARE(run->window()->size(), window);
    QWidget *surface = run->find("surface");
    const auto contrast = [&](QColor a, QColor b) {
        const double la = seenLuminance(a, simulation);
        const double lb = seenLuminance(b, simulation);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    // The unit to convert into, green in the question row and on the ladder.
    std::array<double, 2> worstOf{21, 21}; // the question row's, the ladder's
    for (int question = 0; question < 7; ++question) {
        QList<QWidget *> boxes{run->find("Text4")};
        for (int box = 0; box < 7; ++box) {
            auto *ladderBox = run->find<QLineEdit>(qPrintable(u"Text1(%1)"_s.arg(box)));
            if (ladderBox->palette().color(QPalette::Text) == QColor(0, 255, 0))
                boxes.append(ladderBox);
        }
        QCOMPARE(boxes.size(), 2);
        for (QWidget *box : boxes) {
            // Without anti-aliasing every pixel is the text, its outline or the box.
            QFont font = box->font();
            font.setStyleStrategy(QFont::NoAntialias);
            box->setFont(font);
        }
        const QImage image = grabSurface();
        const qreal ratio = image.devicePixelRatio();
        for (QWidget *box : boxes) {
            const QColor text = box->palette().color(QPalette::Text);
            const QRect logical(box->mapTo(surface, QPoint()), box->size());
            const QRect room(logical.topLeft() * ratio, logical.size() * ratio);
            const auto [inked, worst] = worstAroundGlyphs(image, room, text, contrast);
            QVERIFY2(inked > 0 && worst >= legibleContrast,
                     qPrintable(u"%1 (%2): %3 pixels, %4:1"_s
                                    .arg(box->objectName(),
                                         box == boxes.first() ? u"question row"_s : u"ladder"_s)
                                    .arg(inked)
                                    .arg(worst)));
            double &worstOfItsKind = worstOf.at(box == boxes.first() ? 0 : 1);
            worstOfItsKind = std::min(worstOfItsKind, worst);
        }
        nextQuestion();
    }
    qInfo("the green unit against what touches it, at worst: %.2f:1 in the question row, "
          "%.2f:1 on the ladder",
          worstOf.at(0), worstOf.at(1));
}

namespace {

// Every control with a frame: a sunken panel (labels), a text box's frame,
// the ladder's outline.
constexpr std::array framedControls{"lblconto",  "Label6",    "Label1",  "Label3",   "lblScore",
                                    "lblScore1", "lblScore2", "Label14", "lblnome1", "Text6",
                                    "Text3",     "txtAnswer", "Text4",   "Shape1(0)"};

} // namespace

void TestSurface::framesAreWhole_data()
{
    QTest::addColumn<QByteArray>("control");
    for (const char *control : framedControls)
        QTest::newRow(control) << QByteArray(control);
}

void TestSurface::framesAreWhole()
{
    QFETCH(QByteArray, control);
    QWidget *surface = run->find("surface");
    const QImage image = grabSurface();
    const qreal ratio = image.devicePixelRatio();
    QCOMPARE(ratio, testing::runRatio());
    // A control's device pixels, its corners rounded as Qt rounds them: its
    // frame lies along their edges.
    const auto pixelsOf = [&](const char *name) {
        const QWidget *widget = run->find(name);
        const QPointF topLeft = QPointF(widget->mapTo(surface, QPoint())) * ratio;
        const QPointF bottomRight = topLeft + QPointF(widget->width(), widget->height()) * ratio;
        return QRect(QPoint(qRound(topLeft.x()), qRound(topLeft.y())),
                     QPoint(qRound(bottomRight.x()) - 1, qRound(bottomRight.y()) - 1));
    };
    const QRect pixels = pixelsOf(control.constData());
    // Where two framed controls overlap by design, one line is the frame of both;
    // at the surface's edge nothing lies beyond.
    const auto inAnotherFrame = [&](QPoint at) {
        return std::any_of(framedControls.begin(), framedControls.end(), [&](const char *name) {
            return control != name && pixelsOf(name).contains(at);
        });
    };
    const auto differs = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue()) >
               48;
    };
    // Along each edge, at every point but the corners, a line: one of the two
    // outermost rows of pixels stands out from the control's inside, past
    // the line's width, and from what lies beyond.
    struct Edge
    {
        const char *name;
        QPoint start, step, inwards;
        int length;
    };
    const int corner = qCeil(2 * ratio);
    const int across = qCeil(ratio) + 1;
    const Edge edges[] = {
        {"top", pixels.topLeft() + QPoint(corner, 0), {1, 0}, {0, 1}, pixels.width() - 2 * corner},
        {"bottom",
         pixels.bottomLeft() + QPoint(corner, 0),
         {1, 0},
         {0, -1},
         pixels.width() - 2 * corner},
        {"left",
         pixels.topLeft() + QPoint(0, corner),
         {0, 1},
         {1, 0},
         pixels.height() - 2 * corner},
        {"right",
         pixels.topRight() + QPoint(0, corner),
         {0, 1},
         {-1, 0},
         pixels.height() - 2 * corner},
    };
    for (const Edge &edge : edges) {
        QStringList gaps;
        for (int i = 0; i < edge.length; ++i) {
            const QPoint at = edge.start + i * edge.step;
            const std::array line{image.pixelColor(at), image.pixelColor(at + edge.inwards)};
            const QColor inside = image.pixelColor(at + across * edge.inwards);
            const QPoint outside = at - edge.inwards;
            const bool standsOut = std::any_of(line.begin(), line.end(),
                                               [&](QColor c) { return differs(c, inside); }) &&
                                   (!image.rect().contains(outside) || inAnotherFrame(outside) ||
                                    std::any_of(line.begin(), line.end(), [&](QColor c) {
                                        return differs(c, image.pixelColor(outside));
                                    }));
            if (!standsOut)
                gaps.append(u"%1,%2"_s.arg(at.x()).arg(at.y()));
        }
        QVERIFY2(gaps.isEmpty(), qPrintable(u"%1 of %2: %3 of %4 pixels missing, at %5"_s
                                                .arg(QLatin1StringView(edge.name))
                                                .arg(QLatin1StringView(control))
                                                .arg(gaps.size())
                                                .arg(edge.length)
                                                .arg(gaps.mid(0, 4).join(u' '))));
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
