/*
 * Runs a private Xvfb server and works with it through Xlib. start() launches the server, learns
 * its display number over a pipe, connects and checks for XTEST and DAMAGE before building an
 * XDisplay. find() locates a shown top-level window by title and watches it for damage, while
 * waitFor() and readChanges() block on the connection until events come. pixels(), press(), type()
 * and requestClose() read from and act on windows.
 */
#include "testkit/xdisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace {
constexpr auto startLimit = std::chrono::seconds(10);

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  // Each PATH folder is tried, the last one too, since start may reach the size: "/usr/bin:/bin"
  // tests /usr/bin/Xvfb, then /bin/Xvfb.
  for (std::size_t start = 0, end; start <= folders.size(); start = end + 1) {
    end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    if (access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// Xlib's default handler would end the process on an error such as
// reading a window that is just being unmapped; the callers look again.
int ignoreError(Display*, XErrorEvent*) { return 0; }

// Reads the display number that Xvfb writes once it accepts connections.
std::string displayNumber(int fd) {
  std::string number;
  auto deadline = std::chrono::steady_clock::now() + startLimit;
  // Reads until a whole line has come; an empty result means no line within the start limit, or a
  // pipe that closed or failed.
  while (number.empty() || number.back() != '\n') {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, int(left.count())) <= 0) return "";
    char buffer[16];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return "";
    number.append(buffer, std::size_t(n));
  }
  // Xvfb's "1\n" becomes "1", and later the display name ":1".
  number.pop_back();
  return number;
}

void endServer(pid_t server) {
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
}
}  // namespace

std::unique_ptr<XDisplay> XDisplay::start(std::string& why) {
  if (!onPath("Xvfb")) {
    why = "Xvfb is not installed";
    return nullptr;
  }
  int pipeFds[2];
  // Both ends close on exec; the child below clears the flag on the write end alone.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    why = "no pipe for Xvfb";
    return nullptr;
  }
  std::string fd = std::to_string(pipeFds[1]);
  pid_t server = fork();
  if (server == 0) {
    // The server ends with its user, even one that is killed.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    fcntl(pipeFds[1], F_SETFD, 0);  // Xvfb writes the display number here
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    // The screen just larger than the TV screen, so that the window is not scaled up.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // Once Xvfb holds the only write end, a server that dies before writing makes read return 0 at
  // once, rather than waiting out the limit.
  close(pipeFds[1]);
  // A failed fork leaves no server to ask and none to end.
  std::string number = server > 0 ? displayNumber(pipeFds[0]) : "";
  close(pipeFds[0]);
  if (number.empty()) {
    why = "Xvfb gave no display number";
    if (server > 0) endServer(server);
    return nullptr;
  }
  std::string name = ":" + number;
  Display* connection = XOpenDisplay(name.c_str());
  int event, error, major, minor;
  if (!connection || !XTestQueryExtension(connection, &event, &error, &major, &minor) ||
      !XDamageQueryExtension(connection, &event, &error)) {
    why = connection ? "the X server lacks the XTEST or DAMAGE extension" : "cannot connect to Xvfb";
    if (connection) XCloseDisplay(connection);
    endServer(server);
    return nullptr;
  }
  // Installed only once the connection works; the handler holds for the whole process.
  XSetErrorHandler(ignoreError);
  // Top-level windows that are shown, hidden or gone end a wait.
  XSelectInput(connection, DefaultRootWindow(connection), SubstructureNotifyMask);
  return std::unique_ptr<XDisplay>(new XDisplay(server, name, connection));
}

XDisplay::XDisplay(pid_t server, std::string name, _XDisplay* connection)
    : server(server), displayName(std::move(name)), connection(connection) {}

XDisplay::~XDisplay() {
  if (connection) XCloseDisplay(connection);
  // The connection is closed before the server ends, as killServer() also does.
  if (server > 0) endServer(server);
}

void XDisplay::killServer() {
  // Xlib would end this process on the lost connection.
  XCloseDisplay(std::exchange(connection, nullptr));
  // SIGKILL, unlike the SIGTERM of endServer; with server at -1 and connection null, the
  // destructor has nothing left to end.
  kill(server, SIGKILL);
  waitpid(std::exchange(server, -1), nullptr, 0);
}

XDisplay::WindowId XDisplay::find(const std::string& title) {
  Window root = DefaultRootWindow(connection), parent, *children = nullptr;
  unsigned count = 0;
  WindowId found = 0;
  // Only direct children of the root are searched. The first viewable child whose name equals
  // title is chosen, and 0 means none.
  if (!XQueryTree(connection, root, &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(connection, children[i], &name) && name) {
      if (title == name && XGetWindowAttributes(connection, children[i], &attributes) &&
          attributes.map_state == IsViewable)
        found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  // Each window gets one damage object, kept in watched until its DestroyNotify is read.
  if (found && !watched.count(found))
    watched[found] = XDamageCreate(connection, found, XDamageReportNonEmpty);
  return found;
}

std::vector<std::uint32_t> XDisplay::pixels(WindowId window, int width, int height) {
  XWindowAttributes attributes;
  // A window that is not shown, or is smaller than the area asked for, gives an empty vector.
  // Otherwise the top-left width by height pixels come back row by row as 0xRRGGBB.
  if (!XGetWindowAttributes(connection, window, &attributes) || attributes.map_state != IsViewable ||
      attributes.width < width || attributes.height < height)
    return {};
  XImage* image = XGetImage(connection, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  if (!image) return {};
  std::vector<std::uint32_t> out;
  out.reserve(std::size_t(width) * std::size_t(height));
  if (image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
      image->blue_mask == 0xff && image->byte_order == LSBFirst) {
    // The usual layout of a 24-bit screen: whole rows at once.
    for (int y = 0; y < height; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(image->data + std::ptrdiff_t(y) * image->bytes_per_line);
      for (int x = 0; x < width; ++x) out.push_back(row[x] & 0xffffff);
    }
    XDestroyImage(image);
    return out;
  }
  // Shifts the mask down to its lowest bit and scales to 0-255: a red mask of 0xf800 becomes 0x1f,
  // and a field of 16 gives 16 * 255 / 31 = 131.
  auto channel = [](unsigned long pixel, unsigned long mask) {
    if (!mask) return 0u;
    while (!(mask & 1)) mask >>= 1, pixel >>= 1;
    return unsigned((pixel & mask) * 255 / mask);
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      out.push_back(channel(pixel, image->red_mask) << 16 | channel(pixel, image->green_mask) << 8 |
                    channel(pixel, image->blue_mask));
    }
  XDestroyImage(image);
  return out;
}

void XDisplay::press(const std::string& keysym) {
  // A keysym with no key code in the server's keymap gives code 0 and sends nothing.
  KeyCode code = XKeysymToKeycode(connection, XStringToKeysym(keysym.c_str()));
  if (!code) return;
  // A press and then a release, flushed so that the server gets them now.
  XTestFakeKeyEvent(connection, code, True, CurrentTime);
  XTestFakeKeyEvent(connection, code, False, CurrentTime);
  XFlush(connection);
}

void XDisplay::type(const std::string& text) {
  // Letters and digits are their own keysym names; space and minus are not, so they are named.
  for (char c : text) press(c == ' ' ? "space" : c == '-' ? "minus" : std::string(1, c));
}

// The WM_PROTOCOLS delete message that a window manager sends; with an empty event mask it goes to
// the client that created the window.
void XDisplay::requestClose(WindowId window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(connection, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(connection, window, False, NoEventMask, &event);
  XFlush(connection);
}

bool XDisplay::readChanges(int timeoutMs) {
  // False only when nothing was queued and nothing came within the timeout.
  if (!XPending(connection)) {
    pollfd ready{ConnectionNumber(connection), POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) <= 0) return false;
  }
  changed = std::chrono::steady_clock::now();
  // Damage is taken back before the caller looks, so that drawing after the look reports again.
  for (auto& [window, damage] : watched) XDamageSubtract(connection, damage, None, None);
  // Every queued event is drained; only DestroyNotify is acted on.
  while (XPending(connection)) {
    XEvent event;
    XNextEvent(connection, &event);
    if (event.type == DestroyNotify) {
      auto gone = watched.find(event.xdestroywindow.window);
      if (gone != watched.end()) watched.erase(gone);  // its damage object went with it
    }
  }
  return true;
}

bool XDisplay::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  changed = std::chrono::steady_clock::now();  // what holds at once held since the wait began
  while (!condition()) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Each round blocks until an event comes or the deadline passes, then the condition is checked
    // again.
    readChanges(int(left.count()));
  }
  return true;
}
