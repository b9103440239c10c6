#pragma once

// The window front end: shows the TV screen in an SDL window, scaled up by
// a whole factor when the display has room, and turns the keyboard into
// the remote control. It joins the event loop through the descriptor of
// the X connection, so that an idle simulator sleeps in poll. When the
// display goes away, every window of the plug-in closes as with Exit, and
// SDL is not called again.
#include <memory>
#include <string>
#include <vector>

#include "host/egeometry.h"
#include "standin/loop/eventloop.h"
#include "standin/sim/frontend.h"
#include "standin/sim/xconnection.h"

struct _XDisplay;
struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

class TvWindow : public FrontEnd {
 public:
  // Null when no window can be opened; `why` then says why, or stays
  // empty when there is no display at all.
  static std::unique_ptr<TvWindow> open(std::string& why);
  ~TvWindow() override;

  void draw() override;
  void end() override;

 private:
  TvWindow(SDL_Window* window, SDL_Surface* source, int scale, _XDisplay* display);
  // The display went away: the session ends.
  void endWithDisplay();
  void pump();
  void pumpSoon();
  void handle(const SDL_Event& event);
  void present(const std::vector<eRect>& areas);

  SDL_Window* window;
  SDL_Surface* source;  // the TV screen's pixels as SDL sees them
  int scale;
  XConnection connection;
  standin::LoopHandle watch;
  standin::LoopHandle pumping;  // posted work
};
