// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "artwork.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>

using namespace metrolle;

namespace {

// Pixels a picture of `size` device-independent pixels needs on these screens.
int devicePixels(int size)
{
    // Rounding gives whole pixels under fractional ratios, as toSize() does in picture(): 24 at
    // ratio 1.5 is 36.
    return qRound(size * qGuiApp->devicePixelRatio());
}

// Stops at the first pixel that is not fully transparent. A null pixmap becomes an image with no
// rows, so the loops never run and the result is false.
bool hasInk(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

} // namespace

// Run at QT_SCALE_FACTOR=2 too: the pictures must be drawn for the scaled
// screen, not enlarged from their 1x size.
class TestArtwork : public QObject
{
    Q_OBJECT

private slots:
    void picturesAreDrawnForTheScreen_data();
    void picturesAreDrawnForTheScreen();
    void theButtonsAndThePointerAreDrawnForTheScreen();
};

void TestArtwork::picturesAreDrawnForTheScreen_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("size");
    QTest::newRow("window icon in a title bar") << QByteArray("metrolle") << 16;
    // At ratio 2 this row needs 256 pixels, the largest size the PNG storage looks for.
    QTest::newRow("window icon in a task switcher") << QByteArray("metrolle") << 128;
    QTest::newRow("Image1") << QByteArray("image1") << 32;
    QTest::newRow("pointer") << QByteArray("pointer") << 32;
    QTest::newRow("cmdNext") << QByteArray("next") << 24;
    QTest::newRow("cmdNext disabled") << QByteArray("next-disabled") << 24;
    QTest::newRow("cmdNext pressed") << QByteArray("next-pressed") << 24;
    QTest::newRow("cmdExit") << QByteArray("exit") << 24;
}

void TestArtwork::picturesAreDrawnForTheScreen()
{
    QFETCH(QByteArray, name);
    QFETCH(int, size);
    const QPixmap pixmap =
        artwork::icon(name.constData()).pixmap(QSize(size, size), qGuiApp->devicePixelRatio());
    // QPixmap::size() counts device pixels, so size 24 must give 48 at ratio 2.
    QCOMPARE(pixmap.size(), QSize(devicePixels(size), devicePixels(size)));
    // The size alone would not tell a drawn picture from a fully transparent one.
    QVERIFY(hasInk(pixmap));
}

void TestArtwork::theButtonsAndThePointerAreDrawnForTheScreen()
{
    const QSize button(24, 24);
    const qreal ratio = qGuiApp->devicePixelRatio();
    QCOMPARE(artwork::nextButtonIcon().pixmap(button, ratio).size(),
             QSize(devicePixels(24), devicePixels(24)));
    // QIcon makes a greyed picture from the normal one when it has none for the disabled mode, so
    // the images are compared pixel by pixel to show that "next-disabled" is used.
    QCOMPARE(artwork::nextButtonIcon().pixmap(button, ratio, QIcon::Disabled).toImage(),
             artwork::icon("next-disabled").pixmap(button, ratio).toImage());
    QCOMPARE(artwork::exitButtonIcon().pixmap(button, ratio).size(),
             QSize(devicePixels(24), devicePixels(24)));
    QCOMPARE(artwork::windowIcon().pixmap(QSize(48, 48), ratio).size(),
             QSize(devicePixels(48), devicePixels(48)));
    const QCursor pointer = artwork::gamePointer();
    QCOMPARE(pointer.pixmap().size(), QSize(devicePixels(32), devicePixels(32)));
    // The pixmap must carry its ratio: 64 device pixels at ratio 2 still measure 32 here.
    QCOMPARE(pointer.pixmap().deviceIndependentSize(), QSizeF(32, 32));
}

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
