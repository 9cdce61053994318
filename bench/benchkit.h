#pragma once
// Stand-ins and data shared by the benchmarks that drive real windows: services
// that answer at once, and a history of synthetic draws of any length.
#include "platform/services.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <algorithm>
#include <random>

namespace benchkit {

// Says Yes to every question and OK to every message.
class YesBox : public hk::IMessageBox {
public:
    hk::MsgAnswer show(const QString&, hk::MsgIcon, hk::MsgButtons b, const QString&) override
    {
        return b == hk::MsgButtons::Ok || b == hk::MsgButtons::OkCancel ? hk::MsgAnswer::Ok : hk::MsgAnswer::Yes;
    }
};

// Each reading is a second later, so every time-stamped export finds its name free.
class TickingClock : public hk::IClock {
public:
    explicit TickingClock(QDateTime start) : now_(start) {}
    QDateTime now() const override
    {
        now_ = now_.addSecs(1);
        return now_;
    }

private:
    mutable QDateTime now_;
};

class NoSleep : public hk::ISleeper {
public:
    void sleepMs(int) override {}
};

class NoPump : public hk::IPump {
public:
    void doEvents() override {}
};

// `draws` lines of the history file's shape (",n1,...,n6,"), the same for the same
// draws and seed.
inline QString syntheticHistory(int draws, unsigned seed = 20250925u)
{
    std::mt19937 gen(seed + unsigned(draws));
    std::uniform_int_distribution<int> pick(1, 43);
    QString text;
    text.reserve(draws * 21);
    for (int i = 0; i < draws; ++i) {
        QList<int> nums;
        while (nums.size() < 6) {
            const int v = pick(gen);
            if (!nums.contains(v))
                nums.append(v);
        }
        std::sort(nums.begin(), nums.end());
        text += u',';
        for (int v : nums)
            text += QStringLiteral("%1,").arg(v, 2, 10, QLatin1Char('0'));
        text += QStringLiteral("\r\n");
    }
    return text;
}

} // namespace benchkit
