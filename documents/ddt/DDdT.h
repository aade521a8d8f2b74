#pragma once

#include "documents/frame/DocumentEditor.h"

namespace ddt {

// The delivery note window: the document frame over `ddt`. What the kind cannot say as data: the
// weight check of Save, stock unloaded on closing when `scarico` is set, and the report chosen by
// the letterhead flag.
class DDdT : public docframe::DocumentEditor {
    Q_OBJECT
public:
    explicit DDdT(QWidget* parent = nullptr);

protected:
    bool checkAfterDefaults() override;
    bool stockOnClose() const override;
    QString reportFile() const override;
};

} // namespace ddt
