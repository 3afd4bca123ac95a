// A layout's controls as rows of words, from its tables.
#include "input/control_rows.h"

#include "input/controls.h"

namespace {

// The labels of a table's entries that drive the slot, joined by ", ".
template <typename Entry>
void addLabels(std::string& labels, const Entry* table, int count, int slot)
{
    for (int i = 0; i < count; ++i)
        if (table[i].slot == slot)
            labels += (labels.empty() ? "" : ", ") + std::string(table[i].label);
}

std::string describe(const ButtonLayout& layout, const Control& control)
{
    if (control.slot == CtlStart && !layout.controlsCardKey)
        return "nothing (Start)";
    return control.description;
}

}  // namespace

std::vector<ControlRow> controlRows(const ButtonLayout& layout)
{
    std::vector<ControlRow> rows;
    for (const Control& control : Controls) {
        ControlRow row{describe(layout, control), "", ""};
        addLabels(row.keys, layout.keys, layout.keyCount, control.slot);
        addLabels(row.joystick, layout.buttons, layout.buttonCount, control.slot);
        addLabels(row.joystick, layout.hats, layout.hatCount, control.slot);
        addLabels(row.joystick, layout.axes, layout.axisCount, control.slot);
        rows.push_back(row);
    }
    return rows;
}
