// Preloaded into a Qt program (LD_PRELOAD) by the start-up benchmark, so the
// program itself is measured unchanged: when a top-level window has been
// painted for the first time and flushed to the screen, it writes the
// monotonic clock, the window's widget count and the process's resident set
// size and its peak (kB) to the file descriptor
// named by CVS_FIRST_PAINT_FD and ends the process at once. Windows with
// fewer widgets than CVS_FIRST_PAINT_MIN_WIDGETS (an empty frame shown
// before its content exists) do not count.
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <unistd.h>

namespace {

constexpr QEvent::Type kPaintedType = QEvent::Type(QEvent::User + 731);

int EnvInt(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

class FirstPaintFilter final : public QObject {
public:
    FirstPaintFilter(int fd, int minWidgets) : m_fd(fd), m_minWidgets(minWidgets) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_pending && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->isVisible() && WidgetCount(*widget) >= m_minWidgets) {
                // The paint of the whole window and its flush run inside
                // the update now being delivered; a posted event comes
                // after both.
                m_pending = widget;
                QCoreApplication::postEvent(this, new QEvent(kPaintedType));
            }
        }
        return false;
    }

    bool event(QEvent* event) override
    {
        if (event->type() != kPaintedType)
            return QObject::event(event);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const int widgets = m_pending ? WidgetCount(*m_pending) : 0;
        char line[128];
        const int n = std::snprintf(line, sizeof line, "painted %lld %d %ld %ld\n",
                                    static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, widgets,
                                    StatusKb("VmRSS:"), StatusKb("VmHWM:"));
        if (n > 0 && write(m_fd, line, std::size_t(n)) != n)
            _exit(3);
        // What comes after the first paint (the message loop, teardown) is
        // not start-up.
        _exit(0);
    }

private:
    // A field of /proc/self/status in kB; 0 when it cannot be read.
    static long StatusKb(const char* field)
    {
        std::FILE* f = std::fopen("/proc/self/status", "r");
        if (!f)
            return 0;
        char text[256];
        long kb = 0;
        const std::size_t length = std::strlen(field);
        while (std::fgets(text, sizeof text, f))
            if (std::strncmp(text, field, length) == 0) {
                kb = std::atol(text + length);
                break;
            }
        std::fclose(f);
        return kb;
    }
    static int WidgetCount(const QWidget& window) { return 1 + int(window.findChildren<QWidget*>().size()); }

    int m_fd;
    int m_minWidgets;
    QPointer<QWidget> m_pending;
};

void InstallFirstPaintFilter()
{
    const int fd = EnvInt("CVS_FIRST_PAINT_FD", -1);
    if (fd < 0)
        return;
    auto* filter = new FirstPaintFilter(fd, EnvInt("CVS_FIRST_PAINT_MIN_WIDGETS", 1));
    QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstPaintFilter)
