#include "documents/ddt/DDdT.h"

#include "documents/ddt/DeliveryNoteKind.h"
#include "platform/money/Money.h"
#include "platform/ui/Messages.h"

namespace ddt {

namespace {
constexpr int TransportTab = 2;
const QString Weight = QStringLiteral("Text4_3");
} // namespace

DDdT::DDdT(QWidget* parent) : DocumentEditor(deliveryNoteKind(), parent) {
    initialise();
}

// The weight is stored only while the transport tab is available, so only then is it checked:
// an empty box or a lone comma is not a weight.
bool DDdT::checkAfterDefaults() {
    if (!tabAvailable(TransportTab) || money::isNumber(text(Weight))) return true;
    ui::Messages::refuse(QStringLiteral("Inserire un numero valido per Peso Kg !"));
    selectTab(TransportTab);
    control(Weight)->setFocus();
    return false;
}

bool DDdT::stockOnClose() const {
    return numbersFlag(QStringLiteral("scarico"));
}

QString DDdT::reportFile() const {
    return deliveryNoteReport(numbersFlag(QStringLiteral("ci")));
}

} // namespace ddt
