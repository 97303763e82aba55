// The terrain brush's switch: T turns it on and off with the window title
// saying so, a tile set without terrains beeps, and a load turns it off.
#include "modes/terrain_brush.h"

#include "modes/modes_fixture.h"

namespace {

class TerrainSwitch : public ModesTest {
protected:
    void give_terrains() {
        formats::TerrainFile file;
        file.sets.push_back({"ground", formats::TerrainKind::corner, {{"water", 1}}, {{1, {0, 0, 0, 0}}}});
        e.terrains = terrain::index_terrains(file);
    }
};

TEST_F(TerrainSwitch, TheTitleSaysTerrainWhileItIsOn) {
    give_terrains();
    toggle_terrain_painting();
    EXPECT_EQ(e.terrain_painting, 1);
    EXPECT_TRUE(backend.title.ends_with(" [terrain]")) << backend.title;
    toggle_terrain_painting();
    EXPECT_EQ(e.terrain_painting, 0);
    EXPECT_EQ(backend.title.find("[terrain]"), std::string::npos) << backend.title;
    EXPECT_TRUE(backend.title.starts_with("Tessellor \u2014 ")) << backend.title;
    EXPECT_EQ(backend.tones_started, 0);

    toggle_terrain_painting();
    stop_terrain_painting();
    EXPECT_EQ(e.terrain_painting, 0);
    EXPECT_EQ(backend.title.find("[terrain]"), std::string::npos) << backend.title;
    EXPECT_TRUE(backend.title.starts_with("Tessellor \u2014 ")) << backend.title;
}

TEST_F(TerrainSwitch, WithoutTerrainsTheKeyBeepsAndChangesNothing) {
    toggle_terrain_painting();
    EXPECT_EQ(e.terrain_painting, 0);
    EXPECT_EQ(backend.tones_started, 1);
    EXPECT_EQ(backend.title, "");
}

}  // namespace
