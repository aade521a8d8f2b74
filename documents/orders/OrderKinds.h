#pragma once

#include "documents/frame/DocumentKind.h"

namespace orders {

// The customer order (`ordcli`, counter `OC`) and the supplier order (`ordifor`, counter `OR`).
const docframe::DocumentKind& customerOrderKind();
const docframe::DocumentKind& supplierOrderKind();

} // namespace orders
