// DialogZoom: a dialog's layout in pixels shown at a whole multiple of its size.
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

namespace quillfin::dialogs {

// Shows a dialog laid out in pixels at a whole multiple of its size, as the device window is
// zoomed: every part's place and size, every font's pixel height, and each picture read as drawn
// at that size (<picture>@<zoom>x.png beside the picture the part was built with). A hidden
// window reads its pictures when it is next shown: the about window may never be.
class DialogZoom final : public QObject {
public:
    // The property a picture label carries: the resource it was built with.
    static constexpr const char* kPictureProperty = "quillfinPicture";
    // The property every part carries while zoomed: the zoom, for parts that draw themselves.
    static constexpr const char* kZoomProperty = "quillfinZoom";

    // window as it will be built at zoom 1: its parts are taken as they are at the first apply.
    explicit DialogZoom(QWidget* window);

    void apply(int zoom);
    int zoom() const { return zoom_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeParts();
    void showPictures();

    struct Part {
        QPointer<QWidget> widget;
        QRect geometry;
        int fontPixels;
        QString picture;
    };

    QWidget* window_;
    QSize size_;
    int windowFontPixels_ = 0;
    bool taken_ = false;
    std::vector<Part> parts_;
    int zoom_ = 1;
    // The zoom the picture labels show now.
    int picturesZoom_ = 1;
};

}  // namespace quillfin::dialogs
