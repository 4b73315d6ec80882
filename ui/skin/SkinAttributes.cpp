/*
 * Each record is built on first request and shared read-only from then on.
 */
#include "ui/skin/SkinAttributes.h"

namespace skin {

const CSkinComboBoxAttribute& ComboAttribute() {
    static const CSkinComboBoxAttribute attribute;
    return attribute;
}

const CSkinEditAttribute& EditAttribute() {
    static const CSkinEditAttribute attribute;
    return attribute;
}

}  // namespace skin
