/*
 * Ties each picker's class name to a callback that runs the picker modally for a given line
 * target, then warms up the article list.
 */
#include "documents/pickers/registerWindows.h"

#include "documents/frame/FrameServices.h"
#include "documents/pickers/Selezionafamixdocu.h"
#include "platform/ui/Windows.h"

namespace pickers {

namespace {

template <class Picker> void registerPicker() {
    docframe::registerLineDialog(ui::Windows::className<Picker>(), [](docframe::LineTarget& target) {
        // The target is set through execWith's callback, on the picker it creates.
        ui::Windows::execWith<Picker>([&](Picker& picker) { picker.setTarget(target); });
    });
}

} // namespace

void registerWindows() {
    registerPicker<Selezionaartixdocu>();
    registerPicker<Selezionafamixdocu>();
    Selezionaartixdocu::warmUpList();
}

} // namespace pickers
