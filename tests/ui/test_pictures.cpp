// The button pictures written at build time into the asset folder: every file
// the screens load exists under its exact name, is a real GIF file, reads back
// with the shape of the control that shows it, and the digit keys are the
// files named by the digit written twice.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

#include <cmath>

namespace {

QString assetDir()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kaperon6/pas6a/");
}

QImage load(const QString& name)
{
    return QImage(assetDir() + name);
}

// The seventeen solid pictures; the plain views first.
const QStringList& solidPictures()
{
    static const QStringList names = {
        QStringLiteral("三角柱１.gif"), QStringLiteral("三角柱２.gif"), QStringLiteral("四角柱１.gif"),
        QStringLiteral("四角柱２.gif"), QStringLiteral("円柱１.gif"), QStringLiteral("円柱２.gif"),
        QStringLiteral("三角柱１底面.gif"), QStringLiteral("四角柱１底面.gif"), QStringLiteral("円柱１底面.gif"),
        QStringLiteral("三角柱１側面.gif"), QStringLiteral("四角柱１側面.gif"),
        QStringLiteral("三角柱１頂点.gif"), QStringLiteral("四角柱１頂点.gif"),
        QStringLiteral("三角柱１辺.gif"), QStringLiteral("四角柱１辺.gif"),
        QStringLiteral("三角柱１高さ.gif"), QStringLiteral("円柱１高さ.gif")};
    return names;
}
constexpr int kPlainViews = 6;

// Pixels in the warm colour that marks the named part of a solid.
int markedPixels(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QColor c = argb.pixelColor(x, y);
            if (c.alpha() == 255 && c.red() > 190 && c.green() < 140 && c.blue() < 110) ++n;
        }
    return n;
}

}  // namespace

class TestPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsBackInTheShapeOfItsControl_data();
    void readsBackInTheShapeOfItsControl();
    void digitKeysAreNamedByTheDigitWrittenTwice();
    void everyDigitKeyShowsADifferentPicture();
    void solidsAreColouredOnlyWhereAPartIsNamed();
};

void TestPictures::readsBackInTheShapeOfItsControl_data()
{
    // Control sizes in twips of the 800×600 layout (15 twips a pixel).
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("controlWidth");
    QTest::addColumn<int>("controlHeight");

    for (int d = 0; d <= 9; ++d) {
        const QString name = QStringLiteral("%1%1.gif").arg(d);
        QTest::newRow(qPrintable(name)) << name << 732 << 612;
    }
    QTest::newRow("ten.gif") << QStringLiteral("ten.gif") << 732 << 612;
    QTest::newRow("check") << QStringLiteral("ＯＫ１.gif") << 1572 << 612;
    QTest::newRow("hint") << QStringLiteral("ヒント.gif") << 1572 << 612;
    QTest::newRow("retry") << QStringLiteral("もう一度.gif") << 1572 << 612;
    QTest::newRow("start") << QStringLiteral("スタート.gif") << 1572 << 612;
    QTest::newRow("next") << QStringLiteral("次へ.gif") << 1572 << 612;
    QTest::newRow("bo_me.gif") << QStringLiteral("bo_me.gif") << 1800 << 900;
    QTest::newRow("bo_tukai.gif") << QStringLiteral("bo_tukai.gif") << 1800 << 900;
    // The solids of the prisms-and-cylinders screen, in its 1575×1575 picture box.
    for (const QString& solid : solidPictures())
        QTest::newRow(qPrintable(solid)) << solid << 1575 << 1575;
}

void TestPictures::readsBackInTheShapeOfItsControl()
{
    QFETCH(QString, name);
    QFETCH(int, controlWidth);
    QFETCH(int, controlHeight);

    // A GIF file under its exact (UTF-8) name, not some other format renamed.
    QFile file(assetDir() + name);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName() + QStringLiteral(": ") + file.errorString()));
    const QByteArray magic = file.read(6);
    QVERIFY2(magic == "GIF89a" || magic == "GIF87a", magic.constData());
    file.close();

    const QImage image = load(name);
    QVERIFY(!image.isNull());

    // The shape of the control, so a button shows it without bars or distortion.
    const double want = double(controlWidth) / controlHeight;
    const double got = double(image.width()) / image.height();
    QVERIFY2(std::abs(got / want - 1.0) < 0.01,
             qPrintable(QStringLiteral("%1×%2 px for a %3×%4 twip control")
                            .arg(image.width()).arg(image.height())
                            .arg(controlWidth).arg(controlHeight)));

    // Large enough for the 1024×768 layout (1.25 times 800×600): only ever scaled down.
    QVERIFY(image.width() >= int(std::ceil(controlWidth * 1.25 / 15)));
    QVERIFY(image.height() >= int(std::ceil(controlHeight * 1.25 / 15)));

    // A rounded key: its corners let the button show through, its middle does not.
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1).alpha(), 0);
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 255);
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 4).alpha(), 255);
}

void TestPictures::digitKeysAreNamedByTheDigitWrittenTwice()
{
    QVERIFY(QFile::exists(assetDir() + QStringLiteral("00.gif")));
    QVERIFY(QFile::exists(assetDir() + QStringLiteral("77.gif")));
    for (int d = 0; d <= 9; ++d) {
        const QString twice = QStringLiteral("%1%1.gif").arg(d);
        const QString once = QStringLiteral("%1.gif").arg(d);
        QVERIFY2(QFile::exists(assetDir() + twice), qPrintable(twice));
        QVERIFY2(!QFile::exists(assetDir() + once), qPrintable(once + QStringLiteral(" must not exist")));
    }
}

void TestPictures::everyDigitKeyShowsADifferentPicture()
{
    QList<QImage> keys;
    for (int d = 0; d <= 9; ++d)
        keys << load(QStringLiteral("%1%1.gif").arg(d)).convertToFormat(QImage::Format_ARGB32);
    keys << load(QStringLiteral("ten.gif")).convertToFormat(QImage::Format_ARGB32);
    for (int i = 0; i < keys.size(); ++i) {
        QVERIFY(!keys[i].isNull());
        QCOMPARE(keys[i].size(), keys[0].size());  // one pad, one key size
        for (int j = i + 1; j < keys.size(); ++j)
            QVERIFY2(keys[i] != keys[j], qPrintable(QStringLiteral("keys %1 and %2 look the same").arg(i).arg(j)));
    }
}

void TestPictures::solidsAreColouredOnlyWhereAPartIsNamed()
{
    QList<QImage> all;
    for (int i = 0; i < solidPictures().size(); ++i) {
        const QString& name = solidPictures()[i];
        const QImage image = load(name);
        QVERIFY2(!image.isNull(), qPrintable(name));
        const int marked = markedPixels(image);
        if (i < kPlainViews)
            QVERIFY2(marked == 0, qPrintable(QStringLiteral("%1: %2 marked pixels").arg(name).arg(marked)));
        else  // even a vertex dot is a few dozen pixels
            QVERIFY2(marked > 40, qPrintable(QStringLiteral("%1: only %2 marked pixels").arg(name).arg(marked)));
        for (const QImage& other : all)
            QVERIFY2(other != image, qPrintable(name + QStringLiteral(" repeats an earlier picture")));
        all << image;
    }
}

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
