#pragma once
// The machine's time zone, as a test stands it: TZ for this process (and the C
// library told), restored when the object goes. The zones are given as POSIX rules,
// so they hold without a zone database on the machine.

#include <QByteArray>
#include <QDateTime>
#include <QtGlobal>

#include <ctime>

namespace hk::test {

struct MachineZone {
    const char* name;  // for the test's messages
    const char* rule;  // the TZ value
    int julyHours;     // its offset from UTC in July and in December
    int decemberHours;
};

// Japan, UTC, and two zones with summer time: one behind UTC, one ahead of it.
inline constexpr MachineZone kTokyo{"Asia/Tokyo", "JST-9", 9, 9};
inline constexpr MachineZone kUtc{"UTC", "UTC0", 0, 0};
inline constexpr MachineZone kLosAngeles{"America/Los_Angeles", "PST8PDT,M3.2.0,M11.1.0", -7, -8};
inline constexpr MachineZone kBerlin{"Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3", 2, 1};
inline constexpr MachineZone kMachineZones[] = {kTokyo, kUtc, kLosAngeles, kBerlin};

class ScopedMachineZone {
public:
    explicit ScopedMachineZone(const char* tz)
        : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", tz);
        tzset();
    }
    explicit ScopedMachineZone(const MachineZone& z) : ScopedMachineZone(z.rule) {}
    ~ScopedMachineZone()
    {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedMachineZone(const ScopedMachineZone&) = delete;
    ScopedMachineZone& operator=(const ScopedMachineZone&) = delete;

    // Whether this process's local time now follows the zone, summer and winter.
    static bool inEffect(const MachineZone& z)
    {
        const QDateTime july(QDate(2025, 7, 1), QTime(12, 0), Qt::UTC);
        const QDateTime december(QDate(2025, 12, 1), QTime(12, 0), Qt::UTC);
        return july.toLocalTime().offsetFromUtc() == z.julyHours * 3600
               && december.toLocalTime().offsetFromUtc() == z.decemberHours * 3600;
    }

private:
    QByteArray old_;
    bool had_;
};

} // namespace hk::test
