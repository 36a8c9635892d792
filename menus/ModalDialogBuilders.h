#pragma once
/// Builds the widgets of the embedded dialogs in code and fills a dialog record with them: a
/// centred panel over a dimmed backdrop, an optional picture, the text, and the buttons. The
/// owning window keeps the record and calls its Init.
///
/// Widget paths below the object named `name` (created under `parent`): Panel/{Text,Picture},
/// binary: Panel/{Cancel,Confirm}; int: Panel/{Cancel,Variant0..N-1}.
#include <string>
#include <vector>

namespace engine::ui {
class Widget;
}

namespace baton {

class ModalWindowBinary;
class ModalWindowInt;

/// A yes/no dialog; hidden until opened.
void BuildBinaryDialog(engine::ui::Widget& parent, ModalWindowBinary& dialog, const std::string& name,
                       const std::string& confirmCaption = "Yes", const std::string& cancelCaption = "No");

/// A choose-one dialog with one button per caption, in variant order; hidden until opened.
void BuildIntDialog(engine::ui::Widget& parent, ModalWindowInt& dialog, const std::string& name,
                    const std::vector<std::string>& variantCaptions, const std::string& cancelCaption = "Cancel");

}  // namespace baton
