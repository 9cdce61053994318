// Stands in for the shell's selection reset until the shell's condition files land
// on this branch; removed at that merge.

#include "wizard/count/frmkosu.h"

#include <QLineEdit>

namespace hk {

void frmKosu::prcKosuSelClear()
{
    for (ComboBox* c : {Combo1, Combo2, Combo3})
        if (c->lineEdit())
            c->lineEdit()->deselect();
    lstMiniFks->setListIndex(-1);
    lstMaxFks->setListIndex(-1);
    List8->setListIndex(-1);
}

} // namespace hk
