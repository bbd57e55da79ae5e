// ResourcePictures: the PNG pictures embedded in the program file (RCDATA named after each
// element, <name>_<zoom>x for one drawn at a zoom's size), decoded once by WIC into
// premultiplied 32-bit DIB sections. Sizes in pixels.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

namespace quillfin::win {

class Picture {
public:
    Picture() = default;
    ~Picture();
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool valid() const { return bitmap_ != nullptr; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Premultiplied BGRA, top row first, width() * 4 bytes a row.
    const unsigned char* bits() const { return bits_; }

    // Draws the picture's top-left w x h part at x, y, blending by its own alpha.
    void draw(HDC target, int x, int y, int w, int h) const;

private:
    friend class ResourcePictures;
    HBITMAP bitmap_ = nullptr;
    unsigned char* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

class ResourcePictures {
public:
    // COM must be initialised on this thread.
    ResourcePictures();
    ~ResourcePictures();
    ResourcePictures(const ResourcePictures&) = delete;
    ResourcePictures& operator=(const ResourcePictures&) = delete;

    // How a picture's pixels are taken: as drawn, or (an LCD segment or digit) with its white
    // as the see-through ground, so only its black shows over the face.
    enum class Ground { AsDrawn, WhiteSeeThrough };

    // The picture of that name at a zoom, made at the first request: as drawn, the one drawn
    // at the zoom's size (<name>_<zoom>x); with a see-through white, the picture blown up pixel
    // by pixel, so it stays pure black and see-through. An invalid one when the program file
    // has no such picture or it does not decode.
    const Picture& get(const std::string& name, Ground ground = Ground::AsDrawn, int zoom = 1);

    // The resource name of a picture drawn at a zoom's size.
    static std::string resourceName(const std::string& name, int zoom);

private:
    Picture decode(const std::string& resource, Ground ground);
    static Picture enlarged(const Picture& source, int zoom);

    struct Factory;
    Factory* factory_;
    std::map<std::tuple<std::string, Ground, int>, Picture> pictures_;
};

}  // namespace quillfin::win
