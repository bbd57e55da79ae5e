/*
 * Sets up a real device window on generated picture files and gives tests two images to compare:
 * what the window paints, and what it should paint for the elements now lit. The picture folder is
 * made once for a suite and shared by its tests, while the window and its clock are new for each
 * test. Mouse events are built from window points and delivered at once, so a test can look at the
 * window or the device state straight after sending one. The source pictures are loaded on first
 * use and kept for the rest of the program.
 */
#include "DeviceWindowFixture.h"

#include "app/ToQRect.h"

#include <QApplication>
#include <map>

namespace quillfin::app::testing {

using lcd::Element;
using lcd::Kind;

// Static, so the suites derived from this fixture share this one pointer; a suite's teardown must
// null it before the next can make a folder.
QTemporaryDir* DeviceWindowFixture::folder_ = nullptr;

void DeviceWindowFixture::SetUpTestSuite()
{
    if (folder_)
        return;
    folder_ = new QTemporaryDir;
    ASSERT_TRUE(folder_->isValid());
    ASSERT_TRUE(writeStandInPictures(folder_->path()));
}

void DeviceWindowFixture::TearDownTestSuite()
{
    delete folder_;
    folder_ = nullptr;
}

DeviceWindowFixture::DeviceWindowFixture()
{
    // The time is set before the window is built, so the device starts at 10:30.
    timeOfDay.set(10, 30);
    window = std::make_unique<DeviceWindow>(time.scheduler(), timeOfDay, random, host, folder_->path() + "/");
}

DeviceWindowFixture::~DeviceWindowFixture() = default;

QImage DeviceWindowFixture::screen()
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

const QImage& DeviceWindowFixture::sourcePicture(Element e)
{
    // The key is the element alone, not the folder, so a picture loaded in one suite is used again
    // in later suites after its folder has been deleted.
    static std::map<int, QImage> cache;  // node-based: references stay valid
    const int i = lcd::index(e);
    auto it = cache.find(i);
    if (it == cache.end()) {
        // The name is passed with its length, so it need not end in a null character.
        const auto& name = lcd::info(e).name;
        it = cache
                 .emplace(i, QImage(folder_->path() + "/" + QString::fromLatin1(name.data(), qsizetype(name.size()))
                                    + ".png"))
                 .first;
    }
    return it->second;
}

QImage DeviceWindowFixture::expectedScreen() const
{
    QImage out = sourcePicture(Element::Im_Base).convertToFormat(QImage::Format_RGB32);
    const lcd::Lcd& lcd = window->device().lcd();
    // Elements are painted in catalogue order, so where two overlap the later one lies on top.
    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        if (e.kind == Kind::Face || !lcd.lit(e.id))
            continue;
        const QImage* pic = nullptr;
        // A digit place has no picture of its own: it shows the glyph set in it, and nothing while
        // it holds kNoGlyph.
        if (e.kind == Kind::DigitPlace) {
            if (lcd.picture(e.id) != lcd::Lcd::kNoGlyph)
                pic = &sourcePicture(lcd::glyphElement(lcd.picture(e.id)));
        } else if (e.kind == Kind::Button || e.kind == Kind::Segment || e.kind == Kind::Glyph) {
            pic = &sourcePicture(e.id);
        }
        if (!pic)
            continue;
        for (int y = 0; y < e.rect.height; ++y) {
            for (int x = 0; x < e.rect.width; ++x) {
                // A button covers its whole rectangle. The other kinds put down their black pixels
                // only, and the face shows through the rest.
                if (e.kind == Kind::Button)
                    out.setPixel(e.rect.left + x, e.rect.top + y, pic->pixel(x, y));
                else if (isBlack(*pic, x, y))
                    out.setPixel(e.rect.left + x, e.rect.top + y, qRgb(0, 0, 0));
            }
        }
    }
    return out;
}

void DeviceWindowFixture::mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
{
    // Taken from the window's position at this moment. After a drag has moved the window, the same
    // p gives a different global point.
    const QPointF global = QPointF(window->pos() + p);
    QMouseEvent e(type, QPointF(p), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &e);
}

QRect DeviceWindowFixture::rectOf(Element e)
{
    return toQRect(lcd::rectOf(e));
}

QPoint DeviceWindowFixture::centreOf(Element e)
{
    return rectOf(e).center();
}

bool DeviceWindowFixture::showsFace(const QImage& image, const QRect& r)
{
    const QImage& face = sourcePicture(Element::Im_Base);
    // QRect's bottom and right are the last pixels inside it, hence <=. The top byte is masked off
    // because it carries no colour.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if ((image.pixel(x, y) & 0xffffffu) != (face.pixel(x, y) & 0xffffffu))
                return false;
        }
    }
    return true;
}

}  // namespace quillfin::app::testing
