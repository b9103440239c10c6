#pragma once

// What the stand-in reads of its own widgets beyond the host's interface:
// for the screen, the dump, the simulator and the tests. Each widget's file
// answers for its own state.
#include <map>
#include <vector>

#include "host/egeometry.h"
#include "host/estring.h"

class eAction;
class eActionMap;
class eWidget;
class eDecoWidget;
class eLabel;
class eTextInputField;
class eListBoxBase;
class eListBoxEntry;
class eListBoxEntryText;
class eMessageBox;

namespace standin {

const eActionMap* actionMap(const eAction& action);

bool isVisible(const eWidget& widget);
const eString& helpText(const eWidget& widget);
ePoint position(const eWidget& widget);
eSize size(const eWidget& widget);
const eRect& clientRect(const eWidget& widget);
// On a window: the widget that has the focus, null when none has.
eWidget* focus(const eWidget& window);
const std::vector<eActionMap*>& actionMaps(const eWidget& widget);
eWidget* parent(const eWidget& widget);
const std::vector<eWidget*>& children(const eWidget& widget);
const std::map<eString, eString>& properties(const eWidget& widget);

const eString& decoName(const eDecoWidget& widget);
// The skin has the decoration the widget asked for, and it was loaded.
bool hasDeco(const eDecoWidget& widget);

const eString& editHelpText(const eTextInputField& field);
bool isEditing(const eTextInputField& field);
unsigned cursor(const eTextInputField& field);
bool isUpperCase(const eTextInputField& field);
eLabel* descr(const eTextInputField& field);

int rowCount(const eListBoxBase& list);
eListBoxEntry* row(const eListBoxBase& list, int index);
// The highlighted row, -1 when the list is empty.
int currentIndex(const eListBoxBase& list);
int itemHeight(const eListBoxBase& list);
const eString& rowText(const eListBoxEntryText& row);

const eString& message(const eMessageBox& box);

}  // namespace standin
