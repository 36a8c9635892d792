/*
 * Builds the dialog once, hidden, and then reuses it for each question. The callback in pending is
 * the only record of an open question: Ask stores it, and IsOpen tests it. Close and OnDestroy
 * take it out before calling it, so a question is answered once, whether by a button or by the
 * dialog's end.
 */
#include "platform/services/ui/LocalStoreDialog.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"

namespace engine {

namespace {

ui::Label& Line(ui::Widget& box, const char* name, std::string text, float y, float font) {
    ui::Label& l = ui::CreateLabel(box, name, std::move(text), font);
    l.SetRect({0, y}, {520, 44}, {0.5f, 0});
    return l;
}

}  // namespace

LocalStoreDialog& LocalStoreDialog::Create(Scene& scene) {
    ui::Canvas& canvas = ui::CreateCanvas(scene, "StoreDialog", kSortOrder);
    auto* dialog = canvas.GetGameObject().AddComponent<LocalStoreDialog>();
    dialog->Build();
    // Installed only after Build, as Ask writes through the label pointers set there.
    Install(dialog);
    return *dialog;
}

void LocalStoreDialog::Build() {
    ui::Widget& canvas = *GetGameObject().GetComponent<ui::Widget>();
    ui::Image& dim = ui::Create<ui::Image>(canvas, "Panel");
    dim.Stretch();
    dim.SetColor({0, 0, 0, 0.6f});
    dim.SetRaycastTarget(true);
    panel = &dim;
    ui::Panel& box = ui::CreatePanel(dim, "Box");
    box.SetRect({0, 0}, {580, 320}, {0.5f, 0.5f});
    box.SetColor(ui::style::kPanelLight);
    Line(box, "Title", "Local store: confirm your purchase", 24, ui::style::kSmallFontSize);
    productText = &Line(box, "Product", "", 90, ui::style::kFontSize);
    priceText = &Line(box, "Price", "", 146, ui::style::kFontSize);
    ui::Button& buy = ui::CreateButton(box, "Buy", "Buy");
    buy.SetRect({40, -30}, {230, 68}, {0, 1});
    ui::Button& cancel = ui::CreateButton(box, "Cancel", "Cancel");
    cancel.SetRect({-40, -30}, {230, 68}, {1, 1});
    cancel.SetColor(ui::style::kTrack);
    buyClick = buy.OnClick.Subscribe([this] { Close(true); });
    cancelClick = cancel.OnClick.Subscribe([this] { Close(false); });
    panel->SetActive(false);
}

void LocalStoreDialog::Ask(const Product& product, std::function<void(bool buy)> answer) {
    // The refused caller is answered from inside this call, and the texts and callback of the open
    // question stay untouched.
    if (IsOpen()) {
        answer(false);
        return;
    }
    productText->SetText(product.title);
    priceText->SetText(product.localizedPriceString + " " + product.isoCurrencyCode);
    pending = std::move(answer);
    panel->SetActive(true);
}

bool LocalStoreDialog::IsOpen() const { return static_cast<bool>(pending); }

void LocalStoreDialog::OnDestroy() {
    Uninstall(this);
    // The answer is given after uninstalling, so the callback runs when this dialog has already
    // withdrawn.
    auto answer = std::exchange(pending, {});
    if (answer) answer(false);
}

void LocalStoreDialog::Close(bool buy) {
    // Hidden before the answer goes out: the callback may ask the next question, and hiding
    // afterwards would close that one.
    panel->SetActive(false);
    // Emptying pending first makes IsOpen false during the callback, so a new Ask from there is
    // accepted.
    auto answer = std::exchange(pending, {});
    if (answer) answer(buy);
}

}  // namespace engine
