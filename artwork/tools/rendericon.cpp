// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// Renders an SVG picture into a square PNG (the icon theme, the artwork of
// builds without Qt Svg) or into a Windows icon holding several sizes.
// Usage: rendericon INPUT.svg OUTPUT.png SIZE
//        rendericon INPUT.svg OUTPUT.ico SIZE...

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QSvgRenderer>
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

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList args = QGuiApplication::arguments();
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
                             "       rendericon INPUT.svg OUTPUT.ico SIZE...\n");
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
