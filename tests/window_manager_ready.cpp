/*
 * Waits on the X server for a window manager to announce itself through a property on the root
 * window. WaitForWindowManager subscribes to property changes, looks once for the property, then
 * loops over queued events, the state of the connection, the time left and a short sleep. The
 * helpers wrap single requests and own their replies, and Ended reads /proc to tell whether the
 * watched process is still running.
 */
#include "window_manager_ready.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>

namespace {

struct Disconnect
{
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// xcb hands out replies and events allocated with malloc, so they are released with free and not
// delete.
template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// The 0 asks the server to create the atom if it does not exist yet, so there is a value to
// compare later events with even before any window manager has used the name.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Asking for one 32-bit unit is enough to tell presence. A missing property, or one of another
// type than WINDOW, comes back with an empty value and counts as absent.
bool HasProperty(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t atom)
{
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, root, atom, XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    return reply && xcb_get_property_value_length(reply.get()) > 0;
}

// Whether the process has ended: gone, or a zombie waiting for its parent.
bool Ended(pid_t process)
{
    if (process <= 0) {
        return false;
    }
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return true;
    }
    // The process name stands in parentheses and may itself hold spaces or a ')', so the last one
    // is searched for. In "42 (a) b) S 1" the state is the S two characters after it.
    const auto name = line.rfind(')');
    return name == std::string::npos || name + 2 >= line.size() || line[name + 2] == 'Z' ||
           line[name + 2] == 'X';
}

} // namespace

bool WaitForWindowManager(pid_t windowManager, int boundMs)
{
    int screenNumber = 0;
    const Connection connection(xcb_connect(nullptr, &screenNumber));
    // xcb_connect returns an object even when it fails, so the error has to be asked for; that
    // object still needs the disconnect its owner performs.
    if (xcb_connection_has_error(connection.get())) {
        return false;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return false;
    }
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t check = Atom(connection.get(), "_NET_SUPPORTING_WM_CHECK");
    // Listen first, then look: a property set in between still sends its
    // event.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection.get(), root, XCB_CW_EVENT_MASK, &mask);
    if (HasProperty(connection.get(), root, check)) {
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    pollfd server{xcb_get_file_descriptor(connection.get()), POLLIN, 0};
    while (!Ended(windowManager)) {
        // The queue is emptied before sleeping because poll sees only the socket: an event xcb
        // already read in while fetching an earlier reply would not wake it.
        while (const Owned<xcb_generic_event_t> event{xcb_poll_for_event(connection.get()),
                                                      &std::free}) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            // The mask drops the top bit, which marks events sent by another client. The state
            // test passes over a deletion of the property.
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->atom == check &&
                change->state == XCB_PROPERTY_NEW_VALUE) {
                return true;
            }
        }
        // An empty queue can also mean a broken connection, on which poll could keep returning at
        // once.
        if (xcb_connection_has_error(connection.get())) {
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            return false;
        }
        // Woken by the server's events; the slice only lets an ended window
        // manager be noticed.
        ::poll(&server, 1, static_cast<int>(std::min<long long>(left, 200)));
    }
    return false;
}
