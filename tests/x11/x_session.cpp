// X server queries for the X tests over a connection of their own.
#include "x11/x_session.h"

#include <QFile>
#include <QThread>
#include <filesystem>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "app/platform/xcb_desktop.h"
#include "support/scripted_boxes_qt.h"

namespace gavrix::test {

namespace {

// Owns an xcb reply and frees it with std::free, because xcb hands back replies and checked errors
// in malloc'd memory that the caller must free.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

}  // namespace

// Holds the connection `c`, the root window of the connection's first screen, and every key grab
// that grabKey has made, so that ungrabAll can release exactly those grabs.
struct XServer::Impl {
  xcb_connection_t* c = nullptr;
  xcb_window_t root = 0;
  std::vector<std::pair<xcb_keycode_t, uint16_t>> grabs;

  // Interns with only_if_exists set to 0, so a missing atom is created rather than reported. Each
  // call is a blocking round trip. A failed request gives XCB_ATOM_NONE.
  xcb_atom_t atom(const char* name) const {
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }
  // Asks for at most 64 32-bit units from offset 0. A property that is missing, or whose format is
  // not 32, gives an empty vector. value_len counts items of that format, so it is the number of
  // uint32_t values.
  std::vector<uint32_t> longs(xcb_window_t w, const char* property, xcb_atom_t type) const {
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom(property), type, 0, 64), nullptr), &std::free);
    if (!r || r->format != 32) return {};
    const auto* first = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    return {first, first + r->value_len};
  }
};

XServer::XServer() : d_(std::make_unique<Impl>()) {
  // A null display name makes xcb use DISPLAY. The screen number it reports is ignored: `root` is
  // always the first screen's root window.
  d_->c = xcb_connect(nullptr, nullptr);
  d_->root = xcb_setup_roots_iterator(xcb_get_setup(d_->c)).data->root;
}

XServer::~XServer() {
  // Releases this connection's key grabs and flushes them before disconnecting.
  ungrabAll();
  xcb_disconnect(d_->c);
}

bool XServer::viewable(quint64 window) const {
  Reply<xcb_get_window_attributes_reply_t> r(
      xcb_get_window_attributes_reply(d_->c, xcb_get_window_attributes(d_->c, static_cast<xcb_window_t>(window)),
                                      nullptr),
      &std::free);
  // XCB_MAP_STATE_VIEWABLE requires the window and all its ancestors to be mapped. A failed
  // request, for example on a window that no longer exists, gives false.
  return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

quint64 XServer::activeWindow() const {
  auto v = d_->longs(d_->root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
  // Gives 0 when the root window has no _NET_ACTIVE_WINDOW, or when that property is not in format
  // 32.
  return v.empty() ? 0 : v[0];
}

QStringList XServer::netWmState(quint64 window) const {
  QStringList names;
  // Each atom in the state list costs one more round trip to fetch its name. An atom whose name
  // request fails is left out of the result.
  for (uint32_t a : d_->longs(static_cast<xcb_window_t>(window), "_NET_WM_STATE", XCB_ATOM_ATOM)) {
    Reply<xcb_get_atom_name_reply_t> r(xcb_get_atom_name_reply(d_->c, xcb_get_atom_name(d_->c, a), nullptr),
                                       &std::free);
    if (r) names << QString::fromLatin1(xcb_get_atom_name_name(r.get()), xcb_get_atom_name_name_length(r.get()));
  }
  return names;
}

// The length of 256 is counted in 32-bit units, so at most 1024 bytes of title are read and any
// longer title is cut there. Only a UTF8_STRING property in format 8 gives text.
QString XServer::netWmName(quint64 window) const {
  Reply<xcb_get_property_reply_t> r(
      xcb_get_property_reply(d_->c,
                             xcb_get_property(d_->c, 0, static_cast<xcb_window_t>(window), d_->atom("_NET_WM_NAME"),
                                              d_->atom("UTF8_STRING"), 0, 256),
                             nullptr),
      &std::free);
  if (!r || r->format != 8) return {};
  return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                           xcb_get_property_value_length(r.get()));
}

int XServer::wmState(quint64 window) const {
  // WM_STATE's property type is the WM_STATE atom itself. The first long is the state, and an
  // absent property gives 0.
  auto v = d_->longs(static_cast<xcb_window_t>(window), "WM_STATE", d_->atom("WM_STATE"));
  return v.empty() ? 0 : static_cast<int>(v[0]);
}

quint64 XServer::findViewable(const QString& caption) const {
  XcbWindowList list;  // on the test program's own connection: it skips the test's windows
  for (const auto& w : list.topLevelWindows())
    if (w.caption == caption && viewable(w.id)) return w.id;
  return 0;
}

// XCB_NONE is 0, so a selection with no owner gives 0 without needing a special case.
quint64 XServer::trayOwner() const {
  Reply<xcb_get_selection_owner_reply_t> r(
      xcb_get_selection_owner_reply(d_->c, xcb_get_selection_owner(d_->c, d_->atom("_NET_SYSTEM_TRAY_S0")), nullptr),
      &std::free);
  return r ? r->owner : 0;
}

// Walks the window tree breadth-first from the root's children down to four levels, looking for
// windows whose WM_NAME, read as STRING up to 64 bytes, is exactly "panel". A "panel" deeper than
// four levels is never reached.
QPoint XServer::trayIconCenter() const {
  auto children = [&](xcb_window_t w) {
    Reply<xcb_query_tree_reply_t> r(xcb_query_tree_reply(d_->c, xcb_query_tree(d_->c, w), nullptr), &std::free);
    std::vector<xcb_window_t> out;
    if (r) out.assign(xcb_query_tree_children(r.get()), xcb_query_tree_children(r.get()) + xcb_query_tree_children_length(r.get()));
    return out;
  };
  auto name = [&](xcb_window_t w) {
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(d_->c, xcb_get_property(d_->c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 16), nullptr),
        &std::free);
    return r ? std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                           static_cast<size_t>(xcb_get_property_value_length(r.get())))
             : std::string();
  };
  std::vector<xcb_window_t> level = children(d_->root);
  for (int depth = 0; depth < 4; ++depth) {
    std::vector<xcb_window_t> next;
    for (xcb_window_t w : level) {
      // Inside a panel, the first child that is viewable and at least 8 by 8 wins. Its centre is
      // its root-relative origin plus half its size. For example, a 24x24 icon at root position
      // (100, 5) gives (112, 17).
      if (name(w) == "panel") {
        for (xcb_window_t icon : children(w)) {
          if (!viewable(icon)) continue;
          Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(d_->c, xcb_get_geometry(d_->c, icon), nullptr),
                                            &std::free);
          Reply<xcb_translate_coordinates_reply_t> t(
              xcb_translate_coordinates_reply(d_->c, xcb_translate_coordinates(d_->c, icon, d_->root, 0, 0), nullptr),
              &std::free);
          if (g && t && g->width >= 8 && g->height >= 8) return QPoint(t->dst_x + g->width / 2, t->dst_y + g->height / 2);
        }
      }
      // The next level is built whether or not this window was a panel, so the search goes on
      // below a panel that held no suitable icon.
      for (xcb_window_t child : children(w)) next.push_back(child);
    }
    level = std::move(next);
  }
  return {};
}

// Fetches the keysyms of every keycode in the server's range. Since X keeps min_keycode at 8 or
// more, the count fits the uint8_t cast. The table holds keysyms_per_keycode entries per keycode,
// so index i belongs to keycode min_keycode + i / keysyms_per_keycode. For example, with 7 per
// keycode, i = 15 is min_keycode + 2.
bool XServer::grabKey(uint32_t keysym, uint16_t modifiers) {
  const xcb_setup_t* setup = xcb_get_setup(d_->c);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  Reply<xcb_get_keyboard_mapping_reply_t> r(
      xcb_get_keyboard_mapping_reply(d_->c, xcb_get_keyboard_mapping(d_->c, setup->min_keycode, static_cast<uint8_t>(count)),
                                     nullptr),
      &std::free);
  if (!r) return false;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r.get());
  for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(r.get()); ++i) {
    if (syms[i] != keysym) continue;
    // The first keycode that carries the keysym at any level is the one grabbed. No later match is
    // tried if this grab fails.
    const auto code = static_cast<xcb_keycode_t>(setup->min_keycode + i / r->keysyms_per_keycode);
    // The checked request makes a refusal, such as another client already holding the grab, come
    // back as an error, so the function returns false instead of failing silently later.
    Reply<xcb_generic_error_t> error(
        xcb_request_check(d_->c, xcb_grab_key_checked(d_->c, 1, d_->root, modifiers, code, XCB_GRAB_MODE_ASYNC,
                                                       XCB_GRAB_MODE_ASYNC)),
        &std::free);
    if (error) return false;
    // Only successful grabs are recorded, so ungrabAll never releases a grab this connection does
    // not hold.
    d_->grabs.push_back({code, modifiers});
    return true;
  }
  return false;
}

void XServer::ungrabAll() {
  // xcb_ungrab_key only queues the request. The flush sends the queued ungrabs before the caller
  // goes on or disconnects.
  for (auto [code, mods] : d_->grabs) xcb_ungrab_key(d_->c, code, d_->root, mods);
  d_->grabs.clear();
  xcb_flush(d_->c);
}

// xdotool's exit status is not checked. The wait is capped at 5000 ms, and the 300 ms pump lets
// the reactions arrive.
void XDoTool(const QStringList& arguments) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), arguments);
  p.waitForFinished(5000);
  Pump(300);  // the program under test and the window manager answer
}

ProgramCopy::ProgramCopy(const std::string& ini) {
  // copy_file with no options throws when the target exists. Each ProgramCopy has a new
  // TempFolder, so the target is always new.
  std::filesystem::copy_file(GAVRIX_EXE, folder_.file("gavrix"));
  if (!ini.empty()) WriteFile(iniPath(), ini);
  // This is the default. startWith callers that need to read the output set another mode before
  // starting.
  process_.setProcessChannelMode(QProcess::ForwardedChannels);
}

ProgramCopy::~ProgramCopy() {
  // The kill and wait happen in the destructor body, before `process_` and then `folder_` are
  // destroyed, so the program is stopped before its folder is removed.
  if (process_.state() != QProcess::NotRunning) {
    process_.kill();
    process_.waitForFinished(3000);
  }
}

void ProgramCopy::startOffscreen(const QString& runtimeFolder) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Starts from the test process's own environment, with only these two variables replaced.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
  process_.setProcessEnvironment(env);
  start();
}

void ProgramCopy::startWith(const QProcessEnvironment& environment) {
  process_.setProcessEnvironment(environment);
  start();
}

// The copy is started with no arguments, so it runs from its own folder and looks for its settings
// there.
void ProgramCopy::start() { process_.start(QString::fromStdString(folder_.file("gavrix")), {}); }

quint64 ProgramCopy::waitForWindow(int ms) {
  XServer x;
  quint64 found = 0;
  // Found, and managed by the window manager (which maps it again inside its frame).
  const bool shown = PumpUntil(
      [&] {
        // `found` keeps the last id whose caption matched, even on polls where the search finds
        // nothing. The wait ends only once that window is viewable and WM_STATE is 1, the normal
        // state.
        if (const quint64 id = x.findViewable(QStringLiteral("Gavrix_v1.99 beta"))) found = id;
        return found && x.viewable(found) && x.wmState(found) == 1;
      },
      ms);
  // Gives 0 when the window never reached that state within `ms`, even if a matching window was
  // seen along the way.
  return shown ? found : 0;
}

bool ProgramCopy::iniExists() const { return QFile::exists(QString::fromStdString(iniPath())); }

}  // namespace gavrix::test
