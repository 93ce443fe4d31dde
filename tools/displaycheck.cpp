// Opens the program's display and draws a test card through the platform's
// drawing operations: colour fills, the five blend modes side by side, a
// PNG image drawn scaled, rotated and clipped, and a picture drawn into a
// render texture and back. Runs until the window is closed.
//
//   displaycheck [--fullscreen] [--screenshot FILE]
//
// With --screenshot it writes the first frame the window showed as a PNG
// file and exits (1 when it cannot).
#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "app/RunFramework.h"
#include "app/TAppPlatform.h"
#include "media/texture/PngDecoder.h"
#include "media/display/TDx3dDisplayHandler.h"
#include "media/display/TVertexList.h"
#include "platform/file/FileIndex.h"
#include "system/gfx/PicturePng.h"
#include "system/gfx/raster/Vertex.h"
#include "system/window/Window.h"
#include "tests/support/FakeTextureData.h"

namespace {

using sys::gfx::TransformedVertex;

// The window's size; the eight 100-pixel colour bars span all 800 pixels of its width.
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
// The primitive kind handed to DrawVertices; a quad's four corners, in order round its edge, draw
// as one fan.
constexpr int32_t kTriangleFan = 6;
// The test image is written under this name through ResolvePath and read back by the decoder under
// the same name.
constexpr char kImageName[] = "user:displaycheck.png";

struct Options {
  bool fullScreen = false;
  std::string screenshot;
};
// Set by main from the command line before the framework runs; gScreenshotWritten is read by main
// after it returns.
Options gOptions;
bool gScreenshotWritten = false;

// Splits 0xRRGGBB into channels of 0 to 1: 0xFF8000 gives 1.0, about 0.502 and 0.0, with the alpha
// passed in.
TColor Colour(uint32_t rgb, float alpha = 1.0f) {
  return TColor(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha);
}

// A quad of screen vertices, its corners turned by `angle` about its middle,
// showing the texture's (u0, v0)-(u1, v1).
std::vector<TransformedVertex> Quad(float left, float top, float right, float bottom, uint32_t diffuse,
                                    float angle = 0, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
  // Corners turn about the quad's middle by the usual rotation; with angle 0, c is 1 and s is 0,
  // so each corner stays where it is.
  const float cx = (left + right) / 2;
  const float cy = (top + bottom) / 2;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  auto at = [&](float x, float y, float u, float v) {
    const float dx = x - cx;
    const float dy = y - cy;
    return TransformedVertex{cx + dx * c - dy * s, cy + dx * s + dy * c, 0.5f, 1.0f, diffuse, 0xFF000000, u, v};
  };
  // Corners go top-left, top-right, bottom-right, bottom-left, the order a fan needs to cover the
  // quad.
  return {at(left, top, u0, v0), at(right, top, u1, v0), at(right, bottom, u1, v1), at(left, bottom, u0, v1)};
}

void Draw(TAppPlatform& platform, std::vector<TransformedVertex> quad) {
  TVertexList list;
  // The list points into quad, which lives until this function returns, after the draw.
  list.InitKind2(quad.data(), static_cast<int32_t>(quad.size()));
  platform.DrawVertices(kTriangleFan, &list);
}

// A surface of the display's device in 32-bit colour with alpha.
std::shared_ptr<sys::gfx::Surface> MakeSurface(TDxDisplayHandlerData& display, int32_t width, int32_t height,
                                               bool renderTarget) {
  sys::gfx::SurfaceDesc desc;
  desc.width = width;
  desc.height = height;
  desc.caps = sys::gfx::kCapsTexture;
  // Only a render target gets the 3D device cap, and it is made without alpha; other surfaces keep
  // an alpha channel.
  if (renderTarget) desc.caps |= sys::gfx::kCaps3dDevice;
  desc.format = sys::gfx::MakePixelFormat(renderTarget ? sys::gfx::PixelLayout::X8R8G8B8
                                                       : sys::gfx::PixelLayout::A8R8G8B8);
  std::shared_ptr<sys::gfx::Surface> surface;
  // Without a device, or when creation fails, the caller gets nullptr.
  if (!display.mDirectDraw || display.mDirectDraw->CreateSurface(desc, surface) != sys::gfx::Result::Ok) {
    return nullptr;
  }
  return surface;
}

// A 64 x 64 target with a translucent rim, written as a PNG file and read
// back through the image decoder, as the game's images are.
std::shared_ptr<TTexture> LoadImage(TDxDisplayHandlerData& display) {
  constexpr int32_t kSide = 64;
  sys::Picture picture;
  picture.width = kSide;
  picture.height = kSide;
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      // Rings are six pixels wide about the centre. At (31, 31) the distance is about 0.71, ring
      // 0, the first colour; in a corner it is about 44.5, ring 7, and 7 % 6 picks the second
      // colour.
      const int32_t ring = static_cast<int32_t>(std::hypot(x - 31.5, y - 31.5)) / 6;
      const uint32_t colours[] = {0xFFFFFF, 0xE03030, 0xFFFFFF, 0x3060E0, 0xFFFFFF, 0x30A040};
      picture.pixels.push_back(0xFF000000 | colours[ring % 6]);
    }
  }
  // The picture goes out as a PNG file and comes back through DecodePng, so the decoder's path is
  // part of the check; a failure at either step leaves no image.
  if (!sys::gfx::WritePicturePng(picture, ResolvePath(kImageName).CStr())) return nullptr;
  TDecodedImage image;
  if (!DecodePng(kImageName, "", false, image)) return nullptr;
  // The decoded image is square, image.side on each edge, with four bytes per pixel.
  std::shared_ptr<sys::gfx::Surface> surface = MakeSurface(display, image.side, image.side, false);
  sys::gfx::LockedPixels locked;
  if (!surface || surface->Lock(nullptr, locked) != sys::gfx::Result::Ok) return nullptr;
  // Rows are copied one at a time because the locked surface's pitch may be wider than a row of
  // pixels.
  for (int32_t y = 0; y < image.side; ++y) {
    std::memcpy(locked.bits + static_cast<size_t>(y) * static_cast<size_t>(locked.pitch),
                image.pixels.get() + static_cast<size_t>(y) * static_cast<size_t>(image.side) * 4,
                static_cast<size_t>(image.side) * 4);
  }
  surface->Unlock();
  return TextureOver(surface);
}

// Drawing into a render texture happens between frames.
std::shared_ptr<TTexture> DrawIntoRenderTexture(TAppPlatform& platform, TDxDisplayHandlerData& display) {
  // If the target surface could not be made, no drawing is tried and the card shows no rendered
  // picture.
  std::shared_ptr<TTexture> target = TextureOver(MakeSurface(display, 128, 128, true), TTextureData::kRenderTarget);
  if (!target->GetData()->GetSurface()) return nullptr;
  // Fills the target's ground dark blue before the picture is drawn over it.
  platform.DrawRect(0, 0, -1, -1, Colour(0x202060), target);
  // Drawing goes into the target until PopRenderTarget; a failed push returns nullptr.
  if (!platform.PushRenderTarget(target)) return nullptr;
  if (platform.Begin2d()) {
    platform.SetTexture(nullptr);
    // A yellow square turned one way and a smaller blue one turned the other.
    Draw(platform, Quad(16, 16, 112, 112, 0xFFFFC020, 0.4f));
    Draw(platform, Quad(40, 40, 88, 88, 0xFF20C0FF, -0.4f));
    platform.End2d();
  }
  platform.PopRenderTarget();
  return target;
}

// Any of these may be nullptr; DrawCard skips the image and the rendered picture when they are
// missing.
struct Card {
  std::shared_ptr<TTexture> image;
  std::shared_ptr<TTexture> rendered;
  std::shared_ptr<TTexture> translucent;
};

void DrawCard(TAppPlatform& platform, const Card& card) {
  // A frame that cannot begin is skipped.
  if (!platform.BeginDraw(false)) return;
  // Colour fills: a grey ground and a row of bars.
  platform.DrawRect(0, 0, -1, -1, Colour(0x404040), nullptr);
  const uint32_t bars[] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
  for (int32_t i = 0; i < 8; ++i) platform.DrawRect(i * 100, 0, i * 100 + 100, 80, Colour(bars[i]), nullptr);
  if (platform.Begin2d()) {
    // The blend modes 0 to 4 of one translucent orange over black and white stripes.
    for (int32_t mode = 0; mode < 5; ++mode) {
      // Panels sit 155 pixels apart: mode 0 starts at 20, mode 4 at 640 and ends at 780.
      const int32_t left = 20 + mode * 155;
      platform.SetTexture(nullptr);
      platform.SetBlendMode(1);
      // Stripes are drawn with no texture in mode 1, then the translucent texture goes over both
      // stripes in the mode under test.
      Draw(platform, Quad(left, 100, left + 70, 240, 0xFF000000));
      Draw(platform, Quad(left + 70, 100, left + 140, 240, 0xFFFFFFFF));
      platform.SetTexture(card.translucent);
      platform.SetBlendMode(mode);
      Draw(platform, Quad(left + 20, 130, left + 120, 210, 0xFFFFFFFF));
    }
    // Mode 0 for the pictures that follow.
    platform.SetBlendMode(0);
    if (card.image) {
      platform.SetTexture(card.image);
      Draw(platform, Quad(20, 280, 84, 344, 0xFFFFFFFF));                 // as it is
      Draw(platform, Quad(110, 260, 270, 420, 0xFFFFFFFF));               // scaled
      Draw(platform, Quad(310, 280, 430, 400, 0xFFFFFFFF, 0.6f));         // rotated
      // The viewport is smaller than the quad drawn in it, so all four edges of the image are cut.
      platform.PushViewport(480, 290, 560, 370);                          // clipped
      Draw(platform, Quad(460, 270, 620, 430, 0xFFFFFFFF));
      platform.PopViewport();
    }
    if (card.rendered) {
      platform.SetTexture(card.rendered);
      Draw(platform, Quad(620, 260, 780, 420, 0xFFFFFFFF));
    }
    platform.SetTexture(nullptr);
    platform.End2d();
  }
  platform.EndDraw(true);
}

bool WriteScreenshot(TAppPlatform& platform) {
  sys::Picture shown;
  // Reads back the picture the window last showed; a failure means the window has shown no frame.
  if (!platform.GetMainWindow()->Native().ReadShownPicture(shown)) {
    std::fprintf(stderr, "displaycheck: the window showed no frame\n");
    return false;
  }
  return sys::gfx::WritePicturePng(shown, gOptions.screenshot);
}

int DisplayCheckMain(TAppPlatform* platform, const char*) {
  platform->SetWindowTitle("displaycheck");
  platform->SetDisplay(kWidth, kHeight, gOptions.fullScreen);
  // Only the Direct3D display handler has the data the surfaces need; any other handler, or one
  // not ready, ends the run.
  auto* display = dynamic_cast<TDx3dDisplayHandler*>(platform->GetDisplayHandler());
  if (!display || !display->IsReady()) {
    std::fprintf(stderr, "displaycheck: the display did not open\n");
    // Returns 0 even so; main still exits with 1 when a screenshot was asked for, since none was
    // written.
    return 0;
  }
  TDxDisplayHandlerData& data = display->GetData();
  Card card;
  card.image = LoadImage(data);
  card.rendered = DrawIntoRenderTexture(*platform, data);
  // A 1 x 1 texture filled with orange at half alpha, stretched over each blend panel.
  card.translucent = TextureOver(MakeSurface(data, 1, 1, false));
  platform->DrawRect(0, 0, 1, 1, Colour(0xFF8000, 0.5f), card.translucent);
  TEvent event;
  for (;;) {
    platform->GetEvent(&event);
    if (event.type == kEventQuit) return 0;
    // Close asks to quit; the loop ends on the quit event that follows.
    if (event.type == kEventClose) platform->GetMainWindow()->PostQuit();
    // Only idle, paint and display-changed events draw a frame.
    if (event.type != kEventIdle && event.type != kEventPaint && event.type != kEventDisplayChanged) continue;
    DrawCard(*platform, card);
    // With --screenshot the first drawn frame is written and the run ends.
    if (!gOptions.screenshot.empty()) {
      gScreenshotWritten = WriteScreenshot(*platform);
      return 0;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--fullscreen") {
      gOptions.fullScreen = true;
    } else if (argument == "--screenshot" && i + 1 < argc) {
      gOptions.screenshot = argv[++i];
    } else {
      std::fprintf(stderr, "usage: displaycheck [--fullscreen] [--screenshot FILE]\n");
      return 2;
    }
  }
  // A failing framework's code is passed on; otherwise the exit code is 1 when a screenshot was
  // asked for but not written.
  const int exitCode = RunFramework("--multiple", DisplayCheckMain, true);
  if (exitCode != 0) return exitCode;
  return gOptions.screenshot.empty() || gScreenshotWritten ? 0 : 1;
}
