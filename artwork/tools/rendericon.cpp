// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// Renders an SVG picture into a square PNG (the icon theme, the artwork of
// builds without Qt Svg), into a Windows icon holding several sizes, or into
// a bitmap of the installer's pages (the picture centred on white).
// Usage: rendericon INPUT.svg OUTPUT.png SIZE
//        rendericon INPUT.svg OUTPUT.ico SIZE...
//        rendericon INPUT.svg OUTPUT.bmp WIDTH HEIGHT

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdio>

namespace {

QImage render(QSvgRenderer &renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// An ICO file whose entries are PNG images, which Windows reads since Vista.
bool writeIcon(const QString &path, const QList<QImage> &images)
{
    QList<QByteArray> pngs;
    for (const QImage &image : images) {
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
            return false;
        pngs.append(png);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    quint32 offset = 6 + 16 * images.size();
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int side = images.at(i).width();
        const auto byte = quint8(side >= 256 ? 0 : side); // 0 stands for 256
        out << byte << byte << quint8(0) << quint8(0) << quint16(1) << quint16(32)
            << quint32(pngs.at(i).size()) << offset;
        offset += pngs.at(i).size();
    }
    for (const QByteArray &png : pngs)
        out.writeRawData(png.constData(), int(png.size()));
    return out.status() == QDataStream::Ok && file.error() == QFileDevice::NoError;
}

// The picture centred on a white page, at four fifths of its shorter side.
QImage renderPage(QSvgRenderer &renderer, int width, int height)
{
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    const int side = std::min(width, height) * 4 / 5;
    QPainter painter(&page);
    painter.drawImage((width - side) / 2, (height - side) / 2, render(renderer, side));
    return page;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() == 5 && args.at(2).endsWith(QStringLiteral(".bmp"))) {
        const int width = args.at(3).toInt();
        const int height = args.at(4).toInt();
        QSvgRenderer renderer(args.at(1));
        if (width <= 0 || height <= 0 || !renderer.isValid())
            return 1;
        return renderPage(renderer, width, height).save(args.at(2), "BMP") ? 0 : 1;
    }
    const bool icon = args.size() >= 3 && args.at(2).endsWith(QStringLiteral(".ico"));
    QList<int> sizes;
    for (qsizetype i = 3; i < args.size(); ++i) {
        bool isNumber = false;
        const int size = args.at(i).toInt(&isNumber);
        if (!isNumber || size <= 0 || size > 256)
            sizes.clear();
        else
            sizes.append(size);
        if (sizes.isEmpty())
            break;
    }
    if (sizes.isEmpty() || (!icon && sizes.size() != 1)) {
        std::fprintf(stderr, "usage: rendericon INPUT.svg OUTPUT.png SIZE\n"
                             "       rendericon INPUT.svg OUTPUT.ico SIZE...\n"
                             "       rendericon INPUT.svg OUTPUT.bmp WIDTH HEIGHT\n");
        return 2;
    }
    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid())
        return 1;
    if (!icon)
        return render(renderer, sizes.first()).save(args.at(2)) ? 0 : 1;
    QList<QImage> images;
    for (int size : sizes)
        images.append(render(renderer, size));
    return writeIcon(args.at(2), images) ? 0 : 1;
}
