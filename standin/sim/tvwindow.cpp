#include "standin/sim/tvwindow.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <utility>

#include "standin/keys/keyboard.h"
#include "standin/loop/eventloop.h"
#include "standin/render/tvscreen.h"
#include "standin/widgets/windows.h"
#include "standin/xml/latin1.h"

// Last: Xlib's macros would clash with names above.
#include <SDL_syswm.h>

namespace {
std::optional<PcKey> pcKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_UP:
      return PcKey::up;
    case SDLK_DOWN:
      return PcKey::down;
    case SDLK_LEFT:
      return PcKey::left;
    case SDLK_RIGHT:
      return PcKey::right;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return PcKey::enter;
    case SDLK_ESCAPE:
      return PcKey::escape;
    case SDLK_BACKSPACE:
      return PcKey::backspace;
    case SDLK_F1:
      return PcKey::f1;
    case SDLK_F2:
      return PcKey::f2;
    case SDLK_F3:
      return PcKey::f3;
    case SDLK_F4:
      return PcKey::f4;
    default:
      return std::nullopt;
  }
}

// SDL types UTF-8; the widgets take ISO-8859-1, so other characters drop out.
void typeUtf8(const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;)
    if (unsigned code = standin::nextLatin1(p); code != standin::notLatin1) typePcChar(char(code));
}

int scaleFor(int display) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w / standin::screenWidth, usable.h / standin::screenHeight));
}
}  // namespace

std::unique_ptr<TvWindow> TvWindow::open(std::string& why) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return nullptr;
  // X11 unless SDL_VIDEODRIVER says otherwise: the loop watches its connection.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The screen is blitted into the window's own surface: no renderer, for
  // which SDL would make the window anew while it is being shown.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Ctrl-C and SIGTERM go to the simulator's own handling; SDL would only queue them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Writing to a server that went away fails instead of killing the
  // simulator, so that the window ends as when reading finds it gone.
  // Commands start with the default action again.
  std::signal(SIGPIPE, SIG_IGN);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  int scale = scaleFor(0);
  SDL_Window* window =
      SDL_CreateWindow("dorvane-sim", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       standin::screenWidth * scale, standin::screenHeight * scale, SDL_WINDOW_SHOWN);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    why = window ? "the window system is not X11" : SDL_GetError();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  // SDL only reads from it: the screen's pixels are the source of each blit.
  const Canvas& canvas = tvScreen().canvas();
  SDL_Surface* source =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(canvas.data().data()), canvas.width(),
                                         canvas.height(), 32, canvas.width() * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!source || SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE) != 0) {
    why = SDL_GetError();
    SDL_FreeSurface(source);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  return std::unique_ptr<TvWindow>(new TvWindow(window, source, scale, info.info.x11.display));
}

TvWindow::TvWindow(SDL_Window* window, SDL_Surface* source, int scale, _XDisplay* display)
    : window(window), source(source), scale(scale), connection(display) {
  const Canvas& canvas = tvScreen().canvas();
  // Letters come as text, which the key map sorts out.
  connection.call([] { SDL_StartTextInput(); });
  tvScreen().onDrawn([this](const std::vector<eRect>& areas) { present(areas); });
  watch = standin::mainloop().watchFd(connection.fd(), POLLIN, [this](short revents) {
    if (revents & (POLLHUP | POLLERR)) connection.hungUp();
    pump();
  });
  present({canvas.bounds()});
}

TvWindow::~TvWindow() { end(); }

void TvWindow::draw() {
  if (window && !connection.lost()) tvScreen().update();
}

void TvWindow::end() {
  if (!window) return;
  watch.reset();
  pumping.reset();
  tvScreen().onDrawn(nullptr);
  SDL_FreeSurface(source);
  // Without its display there is nothing left to give back.
  connection.call([shown = std::exchange(window, nullptr)] {
    SDL_DestroyWindow(shown);
    SDL_Quit();
  });
}

void TvWindow::endWithDisplay() {
  if (displayLost()) return;
  watch.reset();
  pumping.reset();
  loseDisplay();
}

void TvWindow::pump() {
  // Pumped on every round: SDL_PollEvent reads the X connection only once
  // per pass over its queue, and drawing meanwhile may have taken a key off
  // the connection, where poll no longer sees it and it would wait there.
  SDL_Event event;
  int events = 0;
  if (!connection.call([&] {
        SDL_PumpEvents();
        events = SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
      }))
    return endWithDisplay();
  if (events <= 0) return;
  // One event a round, the rest on the next: a key may open a nested modal
  // loop, which has to see them too.
  pumpSoon();
  handle(event);
}

void TvWindow::pumpSoon() {
  if (!pumping) pumping = standin::mainloop().post([this] { pump(); });
}

void TvWindow::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      if (auto key = pcKey(event.key.keysym.sym)) pressPcKey(*key);
      break;
    case SDL_TEXTINPUT:
      typeUtf8(event.text.text);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) present({tvScreen().canvas().bounds()});
      break;
    case SDL_QUIT:
      userEnded();
      break;
    default:
      break;
  }
}

void TvWindow::present(const std::vector<eRect>& areas) {
  std::vector<SDL_Rect> from, to;
  for (const eRect& area : areas) {
    from.push_back({area.left(), area.top(), area.width(), area.height()});
    to.push_back({area.left() * scale, area.top() * scale, area.width() * scale, area.height() * scale});
  }
  if (!connection.call([&] {
        SDL_Surface* target = SDL_GetWindowSurface(window);
        if (!target) return;
        for (std::size_t i = 0; i < from.size(); ++i) SDL_BlitScaled(source, &from[i], target, &to[i]);
        SDL_UpdateWindowSurfaceRects(window, to.data(), int(to.size()));
      }))
    return endWithDisplay();
  // Talking to the X server may have queued events where poll cannot see them.
  pumpSoon();
}

std::unique_ptr<FrontEnd> openWindow(std::string& why) { return TvWindow::open(why); }
