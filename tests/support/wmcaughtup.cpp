#include "support/wmcaughtup.h"

#if HK_SUPPORT_XCB

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace hk::test {

namespace {

xcb_atom_t atomOn(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t out = a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(a);
    return out;
}

// How long a question on a connection of the test's own goes unanswered before it
// is asked again. openbox (3.6) reads what reaches it as it starts up (after it has
// named its check window) into a queue of its own, which its main loop looks at
// only as another event reaches it: a question that came then waits for the next
// event, and nothing else may come. Asked again, the question is that event; an
// answer to any of them tells that the window manager has read what came before
// the first.
constexpr int kAskAgainMs = 1000;

// The question and how its answer is told from every other event on the
// connection: a window that is never shown, whose frame extents the window manager
// is asked for.
class Question {
public:
    explicit Question(xcb_connection_t* c)
        : c_(c), root_(xcb_setup_roots_iterator(xcb_get_setup(c)).data->root), asker_(xcb_generate_id(c)),
          request_(atomOn(c, "_NET_REQUEST_FRAME_EXTENTS")), extents_(atomOn(c, "_NET_FRAME_EXTENTS"))
    {
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, asker_, root_, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    }
    Question(const Question&) = delete;
    Question& operator=(const Question&) = delete;

    // Asked as the EWMH asks it: of the root window, for the window manager.
    void ask()
    {
        xcb_delete_property(c_, asker_, extents_);
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = asker_;
        ev.type = request_;
        xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&ev));
        xcb_flush(c_);
    }
    bool answers(const xcb_generic_event_t* e) const
    {
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        return p->window == asker_ && p->atom == extents_ && p->state == XCB_PROPERTY_NEW_VALUE;
    }
    void destroy()
    {
        xcb_destroy_window(c_, asker_);
        xcb_flush(c_);
    }

private:
    xcb_connection_t* c_;
    xcb_window_t root_;
    xcb_window_t asker_;
    xcb_atom_t request_, extents_;
};

} // namespace

bool windowManagerCaughtUp(const QString& display, int ms)
{
    xcb_connection_t* c = xcb_connect(display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    Question question(c);
    bool answered = false;
    QElapsedTimer t;
    t.start();
    qint64 askedAt = -kAskAgainMs;
    while (!answered && !xcb_connection_has_error(c)) {
        if (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            answered = question.answers(e);
            std::free(e);
            continue;
        }
        const qint64 now = t.elapsed();
        if (now >= ms)
            break;
        if (now - askedAt >= kAskAgainMs) {
            question.ask();
            askedAt = now;
        }
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&fd, 1, int(std::min<qint64>(ms - now, askedAt + kAskAgainMs - now)));
    }
    question.destroy();
    xcb_disconnect(c);
    return answered;
}

bool windowManagerCaughtUp(int ms)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    // One asking window for the program's whole run: it is never shown.
    static Question question(x11->connection());
    struct Answer : QAbstractNativeEventFilter {
        bool given = false;
        bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
        {
            if (type == "xcb_generic_event_t")
                given = given || question.answers(static_cast<const xcb_generic_event_t*>(message));
            return false;
        }
    } answer;
    qGuiApp->installNativeEventFilter(&answer);
    question.ask();
    // The guard's own timer wakes the wait should no answer ever come.
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(ms);
    while (!answer.given && guard.isActive())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    qGuiApp->removeNativeEventFilter(&answer);
    // What the program made of the events before the answer (a window's new place,
    // its state) reaches its windows as the event loop runs once more.
    QApplication::processEvents();
    return answer.given;
}

} // namespace hk::test

#else // HK_SUPPORT_XCB

namespace hk::test {

bool windowManagerCaughtUp(const QString&, int)
{
    return false;
}

bool windowManagerCaughtUp(int)
{
    return false;
}

} // namespace hk::test

#endif // HK_SUPPORT_XCB
