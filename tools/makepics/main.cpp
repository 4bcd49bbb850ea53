// makepics OUTDIR
// makepics --icons SHAREDIR
//
// Paints the button pictures of the drill screens and writes them as GIF
// files into OUTDIR, and each drawn afresh at twice the size as
// "<name>@2x.png" beside its GIF (for screens with device pixel ratio 2; the
// PNG names the SHA-256 of its GIF in the text "kaperon6-gif-sha256", so the
// program uses it only while the GIF is ours). Every file is read back
// afterwards; a picture that cannot be read, or reads back with a different
// size, fails the run.
//
// With --icons, paints the program's icon instead and writes it into the
// hicolor icon theme under SHAREDIR (the share folder): PNG files at the
// usual sizes in icons/hicolor/<n>x<n>/apps/kaperon6.png and the scalable
// icons/hicolor/scalable/apps/kaperon6.svg. Each PNG file is read back too.
// The sizes up to 48 pixels (a window's icon) go once more, undecoded, into
// kaperon6/window-icon.argb under SHAREDIR.
//
// Run it on the offscreen platform: QT_QPA_PLATFORM=offscreen makepics OUTDIR

#include "GifWriter.h"
#include "Icon.h"
#include "Pictures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <cstdio>

namespace {

void complain(const QString& message)
{
    std::fprintf(stderr, "makepics: %s\n", message.toLocal8Bit().constData());
}

// "77.gif" -> "77@2x.png"
QString twiceSizePath(const QString& gifPath)
{
    return gifPath.chopped(4) + QStringLiteral("@2x.png");
}

int writeIcons(const QDir& shareDir)
{
    const QDir hicolor(shareDir.filePath(QStringLiteral("icons/hicolor")));
    for (const int side : kIconSizes) {
        const QString folder = hicolor.filePath(QStringLiteral("%1x%1/apps").arg(side));
        const QString path = folder + QStringLiteral("/kaperon6.png");
        if (!QDir().mkpath(folder) || !paintIcon(side).save(path, "PNG")) {
            complain(QStringLiteral("cannot write %1").arg(path));
            return 1;
        }
        const QImage back(path, "PNG");
        if (back.size() != QSize(side, side)) {
            complain(QStringLiteral("%1 does not read back as a %2-pixel square").arg(path).arg(side));
            return 1;
        }
    }
    // The window icon's sizes once more, as the program reads them at every
    // start without an image decoder: "KAPICON1", then per size its side
    // (32-bit little-endian) and side × side premultiplied ARGB pixels
    // (32-bit little-endian each), rows top to bottom.
    {
        QByteArray raw("KAPICON1");
        for (const int side : kIconSizes) {
            if (side > kWindowIconLargest) continue;
            const QImage back = QImage(hicolor.filePath(QStringLiteral("%1x%1/apps/kaperon6.png").arg(side)), "PNG")
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const auto put = [&raw](quint32 v) {
                const quint32 le = qToLittleEndian(v);
                raw.append(reinterpret_cast<const char*>(&le), 4);
            };
            put(quint32(side));
            for (int y = 0; y < side; ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(back.constScanLine(y));
                for (int x = 0; x < side; ++x) put(row[x]);
            }
        }
        const QString path = shareDir.filePath(QStringLiteral("kaperon6/window-icon.argb"));
        QFile out(path);
        if (!QDir().mkpath(shareDir.filePath(QStringLiteral("kaperon6"))) ||
            !out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(raw) != raw.size()) {
            complain(QStringLiteral("cannot write %1").arg(path));
            return 1;
        }
    }
    const QString folder = hicolor.filePath(QStringLiteral("scalable/apps"));
    QFile svg(folder + QStringLiteral("/kaperon6.svg"));
    const QByteArray text = iconSvg().toUtf8();
    if (!QDir().mkpath(folder) || !svg.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || svg.write(text) != text.size()) {
        complain(QStringLiteral("cannot write %1").arg(svg.fileName()));
        return 1;
    }
    std::printf("makepics: icon written to %s\n", hicolor.path().toLocal8Bit().constData());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);

    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args.at(1) == QStringLiteral("--icons"))
        return writeIcons(QDir(args.at(2)));
    if (args.size() != 2) {
        complain(QStringLiteral("usage: makepics OUTDIR | makepics --icons SHAREDIR"));
        return 2;
    }
    const QDir outDir(args.at(1));
    if (!QDir().mkpath(outDir.path())) {
        complain(QStringLiteral("cannot create %1").arg(outDir.path()));
        return 1;
    }
    if (!QImageReader::supportedImageFormats().contains("gif")) {
        complain(QStringLiteral("this Qt cannot read GIF files, so the pictures cannot be checked"));
        return 1;
    }
    if (!QFontDatabase::families().contains(QString::fromLatin1(kFontFamily))) {
        complain(QStringLiteral("font family %1 is not installed (package fonts-ipafont-gothic)")
                     .arg(QString::fromLatin1(kFontFamily)));
        return 1;
    }

    const std::vector<Picture> pictures = paintAllPictures();
    const std::vector<Picture> twice = paintAllPictures(2);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Picture& picture = pictures[i];
        const QString path = outDir.filePath(picture.fileName);
        const IndexedImage indexed = quantise(picture.image, 256);
        QString error;
        if (!writeGif(indexed, path, &error)) {
            complain(error);
            return 1;
        }
        QFile gif(path);
        if (!gif.open(QIODevice::ReadOnly)) {
            complain(QStringLiteral("cannot read back %1").arg(path));
            return 1;
        }
        QImage big = twice[i].image;
        big.setText(QStringLiteral("kaperon6-gif-sha256"),
                    QString::fromLatin1(QCryptographicHash::hash(gif.readAll(), QCryptographicHash::Sha256).toHex()));
        const QString bigPath = twiceSizePath(path);
        if (!big.save(bigPath, "PNG")) {
            complain(QStringLiteral("cannot write %1").arg(bigPath));
            return 1;
        }
        const QImage back(bigPath, "PNG");
        if (back.size() != picture.image.size() * 2) {
            complain(QStringLiteral("%1 does not read back at twice the size of its GIF").arg(bigPath));
            return 1;
        }
    }

    // Read every file back as the program will.
    for (const Picture& picture : pictures) {
        const QString path = outDir.filePath(picture.fileName);
        QImageReader reader(path, "gif");
        const QImage back = reader.read();
        if (back.isNull()) {
            complain(QStringLiteral("%1 cannot be read back: %2").arg(path, reader.errorString()));
            return 1;
        }
        if (back.size() != picture.image.size()) {
            complain(QStringLiteral("%1 reads back as %2×%3, expected %4×%5")
                         .arg(path)
                         .arg(back.width()).arg(back.height())
                         .arg(picture.image.width()).arg(picture.image.height()));
            return 1;
        }
    }
    std::printf("makepics: %d pictures (and each at twice the size) written to %s\n", int(pictures.size()),
                outDir.path().toLocal8Bit().constData());
    return 0;
}
