/*
 * Turns embedded PNGs into bitmaps that GDI can blend, and keeps them. get() looks in the cache
 * first; on a miss it either decodes a resource through WIC or enlarges the cached zoom 1 picture.
 * Both ways end in a DIB section from newBitmap(), which the Picture then owns. A failure on the
 * way yields an empty Picture, which draw() skips.
 */
#include "win/ResourcePictures.h"

#include "win/WinText.h"

#include <wincodec.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace quillfin::win {

namespace {

// Releases a COM interface at the end of its scope.
template <typename T> class Com {
public:
    Com() = default;
    ~Com()
    {
        if (p_)
            p_->Release();
    }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    // For calls that hand back an interface. It does not release a pointer already held, so it is
    // meant for an empty holder.
    T** out() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }

private:
    T* p_ = nullptr;
};

}  // namespace

struct ResourcePictures::Factory {
    Com<IWICImagingFactory> wic;
};

Picture::~Picture()
{
    if (bitmap_)
        DeleteObject(bitmap_);
}

// The bitmap handle has one owner, so the source is left empty and its destructor deletes nothing.
// bits_ points into the DIB section's own memory and is never freed separately; it goes with the
// bitmap.
Picture::Picture(Picture&& other) noexcept
    : bitmap_(std::exchange(other.bitmap_, nullptr)),
      bits_(std::exchange(other.bits_, nullptr)),
      width_(other.width_),
      height_(other.height_)
{}

Picture& Picture::operator=(Picture&& other) noexcept
{
    // Without this test, moving a picture onto itself would delete the bitmap it is about to keep.
    if (this != &other) {
        if (bitmap_)
            DeleteObject(bitmap_);
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        bits_ = std::exchange(other.bits_, nullptr);
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

void Picture::draw(HDC target, int x, int y, int w, int h) const
{
    if (!bitmap_)
        return;
    HDC source = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(source, bitmap_);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // The same w and h on both sides mean no scaling. They must not exceed the picture's size, as
    // AlphaBlend fails when the source rectangle reaches outside the bitmap. AC_SRC_ALPHA expects
    // colours already multiplied by alpha, the format decode() asks WIC for.
    AlphaBlend(target, x, y, w, h, source, 0, 0, w, h, blend);
    SelectObject(source, old);
    DeleteDC(source);
}

ResourcePictures::ResourcePictures() : factory_(new Factory)
{
    // When this fails the pointer stays null, and decode() then returns an empty picture for each
    // request.
    CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory_->wic.out()));
}

// Deleting the factory releases a COM object, so this must run before COM is shut down on the
// thread.
ResourcePictures::~ResourcePictures()
{
    pictures_.clear();
    delete factory_;
}

std::string ResourcePictures::resourceName(const std::string& name, int zoom)
{
    // Im_Piccina at zoom 2 becomes Im_Piccina_2x; at zoom 1 the name stays bare.
    return zoom == 1 ? name : name + "_" + std::to_string(zoom) + "x";
}

// The reference stays good while this object lives, since map entries do not move when others are
// added and none is erased before the destructor. Failed pictures are stored too, so a missing
// resource is looked up once for each key.
const Picture& ResourcePictures::get(const std::string& name, Ground ground, int zoom)
{
    const auto key = std::make_tuple(name, ground, zoom);
    auto found = pictures_.find(key);
    if (found != pictures_.end())
        return found->second;
    Picture made;
    if (ground == Ground::AsDrawn || zoom == 1)
        made = decode(resourceName(name, ground == Ground::AsDrawn ? zoom : 1), ground);
    else
        made = enlarged(get(name, ground, 1), zoom);
    return pictures_[key] = std::move(made);
}

namespace {

// A top-down 32-bit DIB section of width x height; its bits through bits.
HBITMAP newBitmap(int width, int height, void** bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace

Picture ResourcePictures::enlarged(const Picture& source, int zoom)
{
    Picture picture;
    void* bits = nullptr;
    HBITMAP bitmap = source.valid() ? newBitmap(source.width_ * zoom, source.height_ * zoom, &bits) : nullptr;
    if (!bitmap)
        return picture;
    const auto* from = reinterpret_cast<const std::uint32_t*>(source.bits_);
    auto* to = static_cast<std::uint32_t*>(bits);
    const int width = source.width_ * zoom;
    // Each source pixel becomes a zoom x zoom block: at zoom 3, columns 0 to 2 read source column
    // 0 and columns 3 to 5 read column 1. Rows of 32-bit pixels have no padding, so the target
    // pointer can run straight through.
    for (int y = 0; y < source.height_ * zoom; ++y) {
        const std::uint32_t* row = from + static_cast<std::ptrdiff_t>(y / zoom) * source.width_;
        for (int x = 0; x < width; ++x)
            *to++ = row[x / zoom];
    }
    picture.bitmap_ = bitmap;
    picture.bits_ = static_cast<unsigned char*>(bits);
    picture.width_ = width;
    picture.height_ = source.height_ * zoom;
    return picture;
}

Picture ResourcePictures::decode(const std::string& resource, Ground ground)
{
    Picture picture;
    if (!factory_->wic.get())
        return picture;

    const std::wstring resName = WinText::wide(resource);
    HRSRC res = FindResourceW(nullptr, resName.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
    HGLOBAL loaded = res ? LoadResource(nullptr, res) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = res ? SizeofResource(nullptr, res) : 0;
    if (!data || size == 0)
        return picture;

    Com<IWICStream> stream;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    Com<IWICFormatConverter> converter;
    if (FAILED(factory_->wic->CreateStream(stream.out()))
        || FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)), size))
        || FAILED(
            factory_->wic->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnLoad, decoder.out()))
        || FAILED(decoder->GetFrame(0, frame.out())) || FAILED(factory_->wic->CreateFormatConverter(converter.out()))
        || FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr,
                                        0.0, WICBitmapPaletteTypeCustom)))
        return picture;
    UINT w = 0;
    UINT h = 0;
    converter->GetSize(&w, &h);

    void* bits = nullptr;
    HBITMAP bitmap = newBitmap(static_cast<int>(w), static_cast<int>(h), &bits);
    if (!bitmap)
        return picture;
    if (FAILED(converter->CopyPixels(nullptr, w * 4, w * h * 4, static_cast<BYTE*>(bits)))) {
        // The picture does not own the bitmap yet, so it has to be deleted by hand here.
        DeleteObject(bitmap);
        return picture;
    }
    // White pixels become all zeros, because in premultiplied form any colour left under zero
    // alpha would still be added to the background. The others become fully opaque, whatever alpha
    // they had.
    if (ground == Ground::WhiteSeeThrough) {
        auto* p = static_cast<unsigned char*>(bits);
        for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i, p += 4) {
            const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
            p[3] = white ? 0 : 255;
            if (white)
                p[0] = p[1] = p[2] = 0;
        }
    }
    picture.bitmap_ = bitmap;
    picture.bits_ = static_cast<unsigned char*>(bits);
    picture.width_ = static_cast<int>(w);
    picture.height_ = static_cast<int>(h);
    return picture;
}

}  // namespace quillfin::win
