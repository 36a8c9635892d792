// The car lab's spawner and tuning panel, headless on the content's own cars: switching cars,
// tuning one live, and carrying the tuning through a car configuration file and back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/CarConfigSO.h"
#include "platform/core/LogCapture.h"
#include "platform/json/JsonRecord.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiDriver.h"
#include "tests/vehicles/tools/CarLabFixture.h"
#include "vehicles/assembly/CarConfigApply.h"
#include "vehicles/input/IVehicle.h"
#include "vehicles/tools/CarConfigFile.h"
#include "vehicles/tools/CarTestBench.h"

namespace baton {
namespace {

// Reads the whole file so two saves can be compared as text. A file that cannot be opened gives an
// empty string.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Finds a slider by its setting's name on the panel's canvas. If it is missing, the check records
// the failure but does not stop, and the dereference that follows needs a real slider, so pass
// only names the panel has.
engine::ui::Slider& SliderOf(const char* name) {
    engine::ui::UiDriver ui;
    auto* slider = ui.Find<engine::ui::Slider>(std::string("CarLab/Tuning/") + name + "/Slider");
    EXPECT_NE(slider, nullptr) << name;
    return *slider;
}

class TestSpawnerTest : public ::testing::Test {
protected:
    // The first car is built over several frames, so each test waits here until it can be driven;
    // the assertion keeps a test from going on without one.
    void SetUp() override { ASSERT_TRUE(lab.CarReady(First())); }
    // Names are taken from the catalogue's order and not written out, so the tests hold when the
    // content's cars change.
    const std::string& First() { return lab.catalogues.carConfigSo.carConfigs.front().id; }
    const std::string& Last() { return lab.catalogues.carConfigSo.carConfigs.back().id; }

    test::CarLab lab;
};

TEST_F(TestSpawnerTest, SwitchingCarsWrapsAroundTheCatalogueBothWays) {
    EXPECT_EQ(lab.spawner->CurCarIndex(), 0);
    // From index 0 a step of -1 must land on the last car, size - 1, and the step of +1 further
    // down must come back to 0.
    lab.spawner->SelectNewCar(-1);
    ASSERT_TRUE(lab.CarReady(Last()));
    EXPECT_EQ(lab.spawner->CurCarIndex(), static_cast<int>(lab.catalogues.carConfigSo.carConfigs.size()) - 1);
    lab.spawner->SelectNewCar(1);
    ASSERT_TRUE(lab.CarReady(First()));
    // One car at a time: the old one went with its switch, and the keyboard drives the new one.
    lab.world.RunFrames(1);
    // Counts the whole scene, so a car left behind by either switch would show even though the
    // spawner no longer refers to it.
    EXPECT_EQ(lab.world.Scene().FindObjectsOfType<engine::VehicleController>().size(), 1u);
    // The target is an interface, so the two are compared by their rigidbody to prove they are the
    // same car.
    EXPECT_EQ(lab.keyboard->Target()->CachedRigidbody(), lab.Car().CachedRigidbody());
}

TEST_F(TestSpawnerTest, TheCarIsDressedWithItsCatalogueTuning) {
    const CarConfig* templ = lab.catalogues.carConfigSo.Find(First());
    ASSERT_NE(templ, nullptr);
    // Compares the live car with the catalogue entry it was built from: the tuning sits on the
    // controller, the mass on the rigidbody.
    EXPECT_FLOAT_EQ(lab.Car().Tuning().maxSpeedForward, templ->tuning.maxSpeedForward);
    EXPECT_FLOAT_EQ(lab.Car().CachedRigidbody()->Mass(), templ->mass);
}

TEST_F(TestSpawnerTest, APanelSliderChangesTheCarAtOnceAndShowsTheValue) {
    engine::ui::UiDriver ui;
    // Gives the panel frames to build and lay itself out, since a drag needs the slider's place on
    // the screen.
    lab.world.RunFrames(2);
    ASSERT_TRUE(ui.IsVisible("CarLab/Tuning/MaxDriveForce/Slider"));
    const float before = lab.Car().Tuning().maxDriveForce;
    // 60 / 300 x 19500 is about 3900 N, so the check below for more than 1000 N leaves room for
    // where on the handle the drag starts.
    ASSERT_TRUE(ui.Drag("CarLab/Tuning/MaxDriveForce/Slider", {60.0f, 0.0f}));
    const float after = lab.Car().Tuning().maxDriveForce;
    EXPECT_GT(after, before + 1000.0f);  // 60 px of a 300 px track over a range of 19500 N
    lab.world.RunFrames(1);
    // The label is refreshed in a frame, not in the drag itself, hence the frame run before
    // reading it.
    EXPECT_EQ(ui.Text("CarLab/Tuning/MaxDriveForce/Label"), fmt::format("MaxDriveForce: {:g}", after));
}

// The controller puts the balance back to its default in each physics step, so the slider has to
// change the default as well; setting the current value alone would be gone after one step.
TEST_F(TestSpawnerTest, TheFrictionBalanceSliderSurvivesThePerStepReset) {
    SliderOf("TireFrictionBalance").SetValue(0.62f);
    lab.world.RunFor(0.5);  // thirty physics steps, each returning the balance to its default
    EXPECT_FLOAT_EQ(lab.Car().Tuning().tireFrictionBalance, 0.62f);
    EXPECT_FLOAT_EQ(lab.Car().DefaultTireFrictionBalance(), 0.62f);
}

TEST_F(TestSpawnerTest, TheDriveTypeButtonsSwitchTheDrivenWheels) {
    engine::ui::UiDriver ui;
    lab.world.RunFrames(1);
    // RWD comes last because the check after the loop reads the type left on the car.
    for (const char* type : {"AWD", "FWD", "RWD"}) {
        ASSERT_TRUE(ui.Click(std::string("CarLab/Tuning/DriveType/") + type));
        lab.world.RunFrames(1);
        EXPECT_EQ(ui.Text("CarLab/Tuning/DriveType/Label"), std::string("Drive Type: ") + type);
    }
    EXPECT_EQ(lab.Car().CarDriveType(), engine::DriveType::RWD);
}

TEST_F(TestSpawnerTest, ATuningSavedAndLoadedBackGivesTheSameCarTestFigures) {
    // The slider is set directly rather than dragged, which gives an exact value to look for after
    // loading.
    SliderOf("MaxDriveForce").SetValue(9000.0f);
    SliderOf("Mass").SetValue(1500.0f);
    ASSERT_TRUE(lab.spawner->Save());
    const auto file = CarConfigFilePath(First());
    const std::string saved = FileText(file);
    // A second save with nothing changed must give the same text, so files do not differ without a
    // reason.
    ASSERT_TRUE(lab.spawner->Save());
    EXPECT_EQ(FileText(file), saved) << "saving again unchanged writes the same file";

    lab.spawner->ResetCar();  // a fresh car with the catalogue's tuning
    ASSERT_TRUE(lab.CarReady(First()));
    lab.world.RunFrames(1);
    // Makes sure the reset really took the tuning away; otherwise the load below would prove
    // nothing.
    ASSERT_NE(lab.Car().Tuning().maxDriveForce, 9000.0f);
    ASSERT_TRUE(lab.spawner->Load());
    EXPECT_FLOAT_EQ(lab.Car().Tuning().maxDriveForce, 9000.0f);
    EXPECT_FLOAT_EQ(lab.Car().CachedRigidbody()->Mass(), 1500.0f);

    // One configuration is read off the loaded car and one straight from the file. Running both
    // through the bench shows that neither the saving nor the applying loses anything that affects
    // the figures.
    CarConfig loaded;
    loaded.id = First();
    CopyFromCar(loaded, lab.Car());
    const std::optional<CarConfig> fromFile = ReadCarConfigFile(file);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(CarTestBench::Run(loaded).Report(), CarTestBench::Run(*fromFile).Report());
    // Guards the equality above: had the tuning no effect on the bench, any two reports would
    // match.
    EXPECT_NE(CarTestBench::Run(*fromFile).Report(),
              CarTestBench::Run(*lab.catalogues.carConfigSo.Find(First())).Report())
        << "the tuning change shows in the figures";
}

TEST_F(TestSpawnerTest, ABadConfigurationFileIsLoggedAndChangesNothing) {
    const float force = lab.Car().Tuning().maxDriveForce;
    EXPECT_FALSE(lab.spawner->Load()) << "no file yet: nothing to load";
    std::filesystem::create_directories(CarConfigFolder());
    // The text is valid JSON with a string where a number belongs. The stream is a temporary, so
    // it is closed at the end of this statement and the file is complete before Load reads it.
    std::ofstream(CarConfigFilePath(First())) << R"({"id": ")" << First() << R"(", "maxDriveForce": "strong"})";
    engine::LogCapture log;
    EXPECT_FALSE(lab.spawner->Load());
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "Car config file"));
    // The message has to name the field, so that whoever edits the file by hand can find the
    // mistake.
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "maxDriveForce"));
    // The force is still the one read before either attempt: a file that fails is not applied in
    // part.
    EXPECT_FLOAT_EQ(lab.Car().Tuning().maxDriveForce, force);
}

// Three texts for a catalogue of two cars: one that matches by id, one with an id the catalogue
// lacks, and one whose mass is a list. Each bad text is logged and the good one still takes
// effect.
TEST(TestSpawnerConfigs, ConfigTextsReplaceTheirCatalogueEntriesKeepingTheWheels) {
    CarConfigSO catalogue;
    catalogue.carConfigs.resize(2);
    catalogue.carConfigs[0].id = "Alpha";
    catalogue.carConfigs[0].defaultWheelId = "Wheel_3";
    catalogue.carConfigs[1].id = "Bravo";
    CarConfig tuned;
    tuned.id = "Alpha";
    tuned.mass = 999.0f;
    CarConfig stranger;
    stranger.id = "Zulu";
    engine::LogCapture log;
    TestSpawner::ApplyConfigsFromFiles(
        {engine::json::Write(tuned, true), engine::json::Write(stranger, true), "{\"mass\": [1]}"}, catalogue);
    EXPECT_FLOAT_EQ(catalogue.carConfigs[0].mass, 999.0f);
    // The tuned text sets no wheel, so the entry's own wheel has to be carried over when the rest
    // is replaced.
    EXPECT_EQ(catalogue.carConfigs[0].defaultWheelId, "Wheel_3");
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "Config not found: Zulu"));
    // The texts are counted from zero, so 2 is the third one.
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "Car config text 2 could not be read"));
    // An unknown id is reported, not added, so the catalogue keeps its size.
    EXPECT_EQ(catalogue.carConfigs.size(), 2u);
}

}  // namespace
}  // namespace baton
