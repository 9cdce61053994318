// Where a form stands and how big it is: its outer geometry in twips, the frame
// the window manager puts round it (asked for before the window first shows, read
// again once it is on), where it opens after each load, and the rule that keeps its
// whole frame on the screen.
#include "platform/form.h"
#include "platform/nativeframe.h"
#include "platform/nativestate.h"
#include "platform/ownerchain.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace hk {

namespace {
// Minimised as the program reads it (platform/nativestate.h), or as the toolkit
// counts it. The toolkit's reading counts here alone, for what the toolkit itself
// does: it leaves the minimised state before it changes a window's place or size,
// and so maps again a window it counts minimised (one rolled up under openbox too),
// with some window managers its owner and the windows it owns along. Such a window
// is neither moved nor sized; a frame that came or changed meanwhile waits for the
// restore.
bool minimisedInEitherReading(const Form* f)
{
    return (f->windowState() & Qt::WindowMinimized) || minimised(f);
}
} // namespace

QSize Form::outerSizeGuess() const
{
    if (outerWanted_.isValid())
        return outerWanted_;
    return size().grownBy(frameGuess());
}

QMargins Form::frameGuess() const
{
    const QMargins own = knownFrameMargins();
    if (!own.isNull() || windowFlags().testFlag(Qt::FramelessWindowHint))
        return own;
    // Hidden, or shown and not framed yet: the frame it last had while shown, or
    // the one the window manager said it would give it.
    if (!lastFrame_.isNull())
        return lastFrame_;
    // Never framed, and the window manager did not say (it cannot, or was too busy
    // to): one window manager frames the windows of one program alike, so the frame
    // around its owner is the best guess, or the one it last had when it has just
    // hidden itself (a wizard's step onwards). Without a guess the window opens a
    // frame's height off and moves into place once its frame is known, later the
    // busier the machine.
    const Form* framed =
        firstUpTheOwners(static_cast<const Form*>(owner_), this, [](const Form* f) {
            return !f->knownFrameMargins().isNull() || !f->lastFrame_.isNull();
        });
    if (!framed)
        return own;
    const QMargins ownerNow = framed->knownFrameMargins();
    return ownerNow.isNull() ? framed->lastFrame_ : ownerNow;
}

QPoint Form::frameTopLeft() const
{
    if (place_.hiddenFrame && !isVisible())
        return *place_.hiddenFrame;
    const QMargins m = frameGuess();
    return geometry().topLeft() - QPoint(m.left(), m.top());
}

void Form::moveFrameTo(QPoint frame)
{
    // The client area is placed for the frame expected. QWidget::move() is no help:
    // it places the frame by what Qt last learnt of it, nothing before the first
    // showing, and, for a window hidden since, a frame that may have gone or be
    // counted twice (a screen loaded again would open lower-right by its frame from
    // its second reload on).
    const QMargins m = frameGuess();
    const QPoint client = frame + QPoint(m.left(), m.top());
    setGeometry(QRect(client, size()));
    place_.client = geometry().topLeft();
    if (place_.hiddenFrame && !isVisible())
        place_.hiddenFrame = frame;
}

void Form::standWhereItStood()
{
    // A window manager may tell a window leaving its frame that it stands where its
    // frame stood (the frame's corner given as the client area's); shown from
    // there, it would come back higher by its title bar at every showing. It is
    // put back where its frame stood instead.
    if (place_.hiddenFrame)
        moveFrameTo(*place_.hiddenFrame);
    keepOnScreen();
}

void Form::askForTheFrame()
{
    // Asked once: a window manager frames a window alike at every showing, and the
    // frame read while it is shown replaces the answer.
    if (isVisible() || windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    if (lastFrame_.isNull())
        lastFrame_ = frameBeforeMapping(windowHandle());
    // Sized by its outer size: the client area is sized for the frame it will get
    // before it shows, not once the frame is on. A window manager too busy to answer
    // in time (a loaded machine) still frames it as it framed its owner: that frame,
    // the one it is placed for too, or it would open bigger by a frame and shrink
    // once framed.
    const QMargins expected = frameGuess();
    if (outerWanted_.isValid() && !expected.isNull() && sizedFor_ != expected) {
        sizedFor_ = expected;
        resize(std::max(1, outerWanted_.width() - sizedFor_.left() - sizedFor_.right()),
               std::max(1, outerWanted_.height() - sizedFor_.top() - sizedFor_.bottom()));
    }
}

void Form::placeByRule()
{
    const bool onOwner = placement_ == Placement::CentreOnOpener && owner_ && owner_->everShown_;
    QScreen* scr = onOwner ? owner_->screen() : screen();
    if (!scr)
        scr = QGuiApplication::primaryScreen();
    if (!scr)
        return;
    // The owner's frame as it stood: a hidden owner's geometry is what the window
    // system last said of it, which may be its frame's corner given as the client
    // area's, and a window centred on that would open higher by a title bar.
    const QRect anchor = onOwner ? QRect(owner_->frameTopLeft(), owner_->size().grownBy(owner_->frameGuess()))
                                 : scr->availableGeometry();
    const QSize outer = outerSizeGuess();
    moveFrameTo(anchor.center() - QPoint(outer.width() / 2, outer.height() / 2));
    keepOnScreen();
    // Whether the frame it was placed for is the one it gets shows only once it is
    // read on the shown window.
    place_.unsettled = true;
    place_.frameFor = frameGuess();
}

void Form::settlePlace()
{
    if (!place_.unsettled || !isVisible())
        return;
    const QMargins real = knownFrameMargins();
    if (real.isNull())
        return;
    // Placed for a frame that turned out different: placed again for the one read.
    // Elsewhere than it was put, it is left alone: moved by the user, or (while the
    // window manager is still putting its frame on) read where it is only passing
    // through. A frame read while it is being built may still change, so until the
    // watch for the frame is over, a later reading places it again.
    if (!restsWhere(place_.client))
        return;
    if (real != place_.frameFor) {
        if (minimisedInEitherReading(this))
            return;
        placeByRule();
    }
    place_.unsettled = frameTimer_ != 0;
}

bool Form::restsWhere(QPoint client) const
{
    return geometry().topLeft() == client;
}

void Form::noteFrame()
{
    // The last reading wins: one of a frame still being built is read again later.
    const QMargins m = knownFrameMargins();
    if (!m.isNull())
        lastFrame_ = m;
}

void Form::keepOnScreen()
{
    QScreen* scr = screen();
    if (!scr)
        scr = QGuiApplication::primaryScreen();
    if (!scr || windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect avail = scr->availableGeometry();
    const QSize outer = outerSizeGuess();
    const QPoint at = frameTopLeft();
    // Too big for the screen: the title bar and the left edge stay reachable.
    const int x = std::max(avail.left(), std::min(at.x(), avail.left() + avail.width() - outer.width()));
    const int y = std::max(avail.top(), std::min(at.y(), avail.top() + avail.height() - outer.height()));
    if (QPoint(x, y) != at && !minimisedInEitherReading(this))
        moveFrameTo(QPoint(x, y));
}

QMargins Form::knownFrameMargins() const
{
    // Read while the window manager is still building the frame (reparented into
    // a frame of one pixel, say), the margins come out negative; no frame can be
    // smaller than the window it holds, so that reading says only "not yet".
    // A hidden window has no frame: what the window system still says of one is
    // left over, or read off the window on its way out of its frame.
    if (!isVisible())
        return QMargins();
    const QMargins m = currentFrameMargins();
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return QMargins();
    return m;
}

QMargins Form::currentFrameMargins() const
{
    // The toolkit's reading, once the window manager bears it out where it tells
    // of frames at all: not told yet, the toolkit reckons the frame from where the
    // window stands in its parent, and while the window manager is still building
    // the frame (the window reparented at the corner of a frame already full size)
    // that reads as a frame with nothing above or left of the window. Placed for
    // it, the window went up by a title bar, and stayed there when the real frame
    // came after the watch for it. Asked only of a reading not borne out before.
    const QMargins reckoned = toolkitFrameMargins();
    if (reckoned.isNull() || reckoned == frameConfirmed_)
        return reckoned;
    const std::optional<QMargins> told = frameToldByWindowManager();
    if (!told)
        return reckoned;
    if (!told->isNull())
        frameConfirmed_ = *told;
    return *told;
}

std::optional<QMargins> Form::frameToldByWindowManager() const
{
    return frameTold(windowHandle());
}

QMargins Form::toolkitFrameMargins() const
{
    // The native window learns the frame as soon as the window manager puts it on;
    // the widget's own idea of it is updated only at its next move or resize, which
    // may never come (a window that stays where it opened).
    if (const QWindow* native = windowHandle()) {
        const QMargins m = native->frameMargins();
        if (!m.isNull())
            return m;
    }
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

int Form::width() const
{
    const QMargins m = isVisible() ? knownFrameMargins() : sizedFor_;
    return pxToTwips(QWidget::width() + m.left() + m.right());
}

int Form::height() const
{
    const QMargins m = isVisible() ? knownFrameMargins() : sizedFor_;
    return pxToTwips(QWidget::height() + m.top() + m.bottom());
}

void Form::move(int l, int t, int w, int h)
{
    // Put there by code: that place stands, whatever frame comes.
    place_.unsettled = false;
    moveFrameTo(QPoint(twipsToPx(l == kKeep ? left() : l), twipsToPx(t == kKeep ? top() : t)));
    if (w == kKeep && h == kKeep) {
        if (isVisible())
            keepOnScreen();
        return;
    }
    const int ow = w == kKeep ? twipsToPx(width()) : std::max(1, twipsToPx(w));
    const int oh = h == kKeep ? twipsToPx(height()) : std::max(1, twipsToPx(h));
    outerWanted_ = QSize(ow, oh);
    // Before the first showing the frame is not known; the last one seen is
    // the best guess, and keepOuterSize() corrects it when the real one comes.
    if (isVisible())
        sizedFor_ = knownFrameMargins();
    resize(std::max(1, ow - sizedFor_.left() - sizedFor_.right()),
           std::max(1, oh - sizedFor_.top() - sizedFor_.bottom()));
    if (isVisible())
        keepOnScreen();
}

void Form::keepOuterSize()
{
    if (!outerWanted_.isValid() || !isVisible())
        return;
    const QMargins m = knownFrameMargins();
    if (m == sizedFor_) {
        // Sized for its frame before it showed (the window manager's answer, or
        // the guess from its owner's frame): nothing to resize, but the native
        // window may have heard of a place it only passes through as the frame goes
        // on before the widget has, and would be left there.
        if (frameTimer_ && restsWhere(place_.client) && !minimisedInEitherReading(this))
            if (QWindow* native = windowHandle(); native && native->position() != geometry().topLeft())
                native->setPosition(geometry().topLeft());
        return;
    }
    // Shown and not framed yet: the frame it had, or the one it was sized for before
    // it showed, is on its way.
    if (m.isNull() && (!lastFrame_.isNull() || !sizedFor_.isNull()) &&
        !windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    // While the frame goes on, the window manager may report the window at places
    // it only passes through; a resize then would keep it there. So the size waits
    // until the window rests where the program put it, or the watch for the frame
    // is over (the user may have moved it by then).
    if (frameTimer_ && !restsWhere(place_.client))
        return;
    if (minimisedInEitherReading(this))
        return;
    // Only a changed frame moves the client size, so a user's own resizing stands.
    sizedFor_ = m;
    resize(std::max(1, outerWanted_.width() - m.left() - m.right()),
           std::max(1, outerWanted_.height() - m.top() - m.bottom()));
    // The native window sends its own idea of the place along with the size, and it
    // may have heard of such a passing place before the widget has: the place the
    // widget holds goes after it.
    if (QWindow* native = windowHandle(); native && native->position() != geometry().topLeft())
        native->setPosition(geometry().topLeft());
}

} // namespace hk
