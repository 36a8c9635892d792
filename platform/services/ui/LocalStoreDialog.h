#pragma once
/// The local store's own confirm dialog: a component on a canvas of its own, drawn over the
/// game, naming the product and its price with "Buy" and "Cancel". It is the installed dialog
/// (PurchaseConfirmDialog::Installed) while it lives; destroyed while asking, it answers cancel.
/// Only one question is open at a time; a second one while it is open is answered cancel.
///
/// Widget paths: StoreDialog/Panel/Box/{Title,Product,Price,Buy,Cancel}; Panel dims and blocks
/// the game behind it.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Subscription.h"
#include "platform/services/LocalStore.h"

namespace engine {
class Scene;
namespace ui {
class Label;
class Widget;
}  // namespace ui

class LocalStoreDialog : public Component, public PurchaseConfirmDialog {
public:
    /// Canvas sort order of the dialog: above every game canvas.
    static constexpr int kSortOrder = 1000;

    /// Builds the dialog, hidden, in `scene` and installs it. Owned by the scene.
    static LocalStoreDialog& Create(Scene& scene);

    void Ask(const Product& product, std::function<void(bool buy)> answer) override;
    bool IsOpen() const;

    void OnDestroy() override;

private:
    void Build();
    void Close(bool buy);

    ui::Widget* panel = nullptr;
    ui::Label* productText = nullptr;
    ui::Label* priceText = nullptr;
    Subscription buyClick;
    Subscription cancelClick;
    std::function<void(bool)> pending;
};

}  // namespace engine
