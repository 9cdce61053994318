#include "core/screens.h"

#include "core/app.h"

namespace hk {

IPastDrawTable* pastDrawTable(App& app, bool sum)
{
    return dynamic_cast<IPastDrawTable*>(sum ? app.screens.sosu : app.screens.kosu);
}

const QString& pastColList(const PastDrawListNames& n, PastCol c)
{
    switch (c) {
    case PastCol::Kaisu: return n.kaisu;
    case PastCol::Hiduke: return n.hiduke;
    case PastCol::Youbi: return n.youbi;
    case PastCol::Deme: return n.deme;
    case PastCol::Sosu: return n.sosu;
    case PastCol::KnkkGk: return n.knkkGk;
    case PastCol::Kigu: return n.kigu;
    case PastCol::Eto: return n.eto;
    case PastCol::Rokuyo: return n.rokuyo;
    case PastCol::Getsurei: return n.getsurei;
    case PastCol::AveUd: return n.aveUd;
    case PastCol::Shinki: return n.shinki;
    }
    return n.kaisu;
}

} // namespace hk
