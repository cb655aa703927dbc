// Character resources: icons, the live list view with its id rules, and the role registry.
#include <gtest/gtest.h>

#include "engine/core/harness.hpp"
#include "progression/character_resource.hpp"

namespace {

using nf::CharacterResource;
using nf::CharacterResourceCollection;
using nf::ResourceManager;

// Flattens a view into its ids in list order, so that one comparison checks order, duplicates and
// empty ids together.
std::vector<std::string> Ids(const nf::CharacterResourceList& list) {
    std::vector<std::string> out;
    for (const auto& r : list) out.push_back(r.Id());
    return out;
}

TEST(CharacterResourceIcon, SpriteBeforeRendererElseNone) {
    nf::HeadlessHarness h;
    auto* sr = nf::SceneObject::Create("Icon")->AddComponent<nf::SpriteRenderer>();
    sr->sprite = nf::AssetRef<nf::Sprite>("Figures/Hero/idle_a");
    // This resource carries both a renderer and a sprite key, and the two name different figures.
    // The expected Rival key shows that iconSprite wins, while the second case, from the same
    // renderer without a key, falls back to the renderer's sprite.
    CharacterResource both = CharacterResource::CreateFromRenderer("hero", sr);
    both.iconSprite = "Figures/Rival/idle_a";
    struct Case {
        CharacterResource r;
        std::optional<std::string> icon;
    };
    const Case cases[] = {{both, "Figures/Rival/idle_a"},
                          {CharacterResource::CreateFromRenderer("hero", sr), "Figures/Hero/idle_a"},
                          {CharacterResource::CreateFromSprite("pal", "Figures/Companion/idle_a"), "Figures/Companion/idle_a"},
                          {CharacterResource{"bare", "", {}}, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(c.r.Icon(), c.icon) << c.r.id;
}

TEST(CharacterResourceList, IdsAreUniqueAndRemovedFirstOnly) {
    CharacterResourceCollection col;
    // The entries are assigned straight to the collection because Add refuses an id that is
    // already there, so a second "a" could not be set up through it.
    col.characterResources = {{"a", "", {}}, {"b", "", {}}, {"a", "", {}}, {"", "", {}}};
    auto list = col.Resources();
    EXPECT_TRUE(list.Remove("a"));                 // only the first "a"
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"b", "a", ""}));
    EXPECT_FALSE(list.Remove(""));                 // empty ids never match
    EXPECT_FALSE(list.Remove("zzz"));
    EXPECT_FALSE(list.Add({"b", "", {}}));         // already there
    EXPECT_TRUE(list.Add({"", "", {}}));           // an empty id matches nothing
    EXPECT_TRUE(list.Add({"c", "", {}}, true));    // at the front
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"c", "b", "a", "", ""}));
    // The view is live: changes to the collection's list show through it.
    col.characterResources.push_back({"d", "", {}});
    EXPECT_EQ(list.size(), 6u);
    list.Clear();
    // Unlike Add, AddRange does no duplicate check: both "x" entries stay. Reading them through a
    // new view shows that Clear and AddRange changed the collection itself.
    list.AddRange({{"x", "", {}}, {"x", "", {}}});
    EXPECT_EQ(Ids(col.Resources()), (std::vector<std::string>{"x", "x"}));
}

TEST(CharacterResourceRegistry, RolesLookupsAndEmptyEntries) {
    ResourceManager m;
    EXPECT_FALSE(m.HasHeroes());
    // Asking for a role before its collection is set gives an empty list to work with.
    EXPECT_EQ(m.Heroes().size(), 0u);
    m.heroes = std::make_shared<CharacterResourceCollection>();
    m.heroes->characterResources = {{"hero", "", {}}};
    auto rivals = std::make_shared<CharacterResourceCollection>();
    rivals->characterResources = {{"rival", "", {}}};
    m.SetOpponents(rivals);
    EXPECT_TRUE(m.HasHeroes() && m.HasOpponents() && !m.HasCompanions());
    for (const char* id : {"hero", "rival"}) EXPECT_TRUE(m.IsAssignedResource(id)) << id;
    EXPECT_FALSE(m.IsAssignedResource("pal"));
    m.AddCharacter({"hero", "", {}});
    m.AddCharacter({"", "", {}});
    EXPECT_TRUE(m.IsExisted("hero"));
    // An entry with an empty id was added just above, yet looking up the empty id still answers
    // false.
    EXPECT_FALSE(m.IsExisted(""));
    // Fewer empty entries than asked for: those there are go, the rest is left.
    EXPECT_EQ(m.RemoveNullResources({{}, {}, {}}), 1);
    // The list held "hero" and one empty entry. Three empty entries were passed in, one was found
    // and removed, and "hero" is what remains.
    EXPECT_EQ(m.allCharacters.size(), 1u);
}

}  // namespace
