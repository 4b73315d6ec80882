#pragma once

class CSkinComboBox;

// Assistive technology sees a skinned combo box named by its accessible name, its text as value,
// with an action that opens and closes its list. (Qt's own combo box object names a combo by its
// text on this platform, which would leave the account field nameless to a screen reader.)
namespace skin {

void MakeComboAccessible(CSkinComboBox* combo);

}  // namespace skin
