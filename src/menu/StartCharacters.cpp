/*
 * Expands two constant tables of face layouts into the shared lists that hand out preset
 * characters. A table row keeps a preset's parts as one list of name, position and mirror flag;
 * the build splits that list into parallel arrays, one record per preset. A component builds
 * through its own record when it wakes, while the static entry uses a temporary one, and both end
 * in the same private function. That function fills two new lists before it replaces the shared
 * pointers, so a reader on the same thread meets the old lists or two complete new ones.
 */
#include "src/menu/StartCharacters.h"

#include <iterator>

#include "engine/core/Statics.h"

namespace tiko {

namespace {

// Gives the third value of a part a readable name in the tables; a row without it falls back to
// flipX = false.
constexpr bool kMirror = true;

// One face part of a table row. The name points to a string literal, so it stays valid for the
// whole run, and Fill copies it into a std::string.
struct Part {
    const char* name;
    engine::Vector3 position;
    bool flipX = false;
};

// One table row. The order of the parts is kept, because a part's place in this vector becomes its
// index in the record's arrays. The vector member means the tables are built at start-up and not
// at compile time, so a static initializer in another source file must not rely on them.
struct Preset {
    int id;
    std::vector<Part> parts;
};

// Positions are in the head joint's space of the character rigs: the face looks along +z and +x
// is the character's right (the screen's left while it faces the camera). Unmirrored eyes sit on
// the character's right and unmirrored eyebrows on its left, as the face-part pictures are drawn;
// a pair of unmirrored eyes starts on the right.
// clang-format off
const Preset kOrdinary[] = {
    {1, {{"Eye_7", {0.03720068f, 0.03491111f, 0.05685641f}}, {"Eye_7", {-0.03385935f, 0.03559117f, 0.05813959f}, kMirror}, {"Nose_5", {0.001367479f, 0.02785383f, 0.06154121f}}, {"Eyebrow_1", {-0.03398502f, 0.0594327f, 0.05809546f}}, {"Eyebrow_1", {0.03770858f, 0.06117494f, 0.05650996f}, kMirror}, {"Mouth_9", {-0.0002294696f, 0.01064899f, 0.06343157f}}}},
    {2, {{"Eye_11", {0.03021f, 0.033112f, 0.059454f}}, {"Eye_11", {-0.03021f, 0.031905f, 0.059426f}}, {"Nose_10", {-0.000912f, 0.02356f, 0.06242f}}, {"Mouth_2", {4.5e-05f, 0.00258f, 0.058217f}}, {"Eyebrow_9", {-0.031353f, 0.053943f, 0.057499f}}, {"Eyebrow_9", {0.031353f, 0.053943f, 0.057499f}, kMirror}}},
    {3, {{"Eye_2", {0.031637f, 0.030061f, 0.059005f}}, {"Eye_2", {-0.031637f, 0.033336f, 0.059106f}}, {"Mouth_3", {0.000765f, 0.004232f, 0.058706f}}, {"Nose_11", {0.001125f, 0.021867f, 0.062234f}}}},
    {4, {{"Eye_11", {0.033502f, 0.036872f, 0.058615f}}, {"Eye_11", {-0.033502f, 0.033062f, 0.058614f}}, {"Mouth_8", {-0.002293f, 0.003443f, 0.058456f}}, {"Nose_9", {-0.001071f, 0.023027f, 0.062363f}}}},
    {5, {{"Mouth_11", {-0.002642f, 0.002628f, 0.058203f}}, {"Eye_4", {0.03661f, 0.033134f, 0.057731f}}, {"Eye_4", {-0.03661f, 0.032481f, 0.057718f}}}},
    {6, {{"Eye_10", {0.028677f, 0.037514f, 0.059799f}}, {"Eye_10", {-0.028677f, 0.038094f, 0.059784f}, kMirror}, {"Mouth_8", {0.001766f, 0.004998f, 0.058913f}}, {"Nose_4", {0.000928f, 0.024172f, 0.06248f}}}},
    {7, {{"Mouth_4", {-0.002292f, 0.011802f, 0.060574f}}, {"Eye_6", {0.029173f, 0.036845f, 0.059699f}}, {"Eye_6", {-0.029173f, 0.036643f, 0.059702f}, kMirror}, {"Nose_8", {-0.000851f, 0.023016f, 0.062364f}}}},
    {8, {{"Eye_1", {0.035843f, 0.032476f, 0.057944f}}, {"Eye_1", {-0.035843f, 0.032564f, 0.057946f}}, {"Mouth_5", {0.002253f, 0.00773f, 0.059633f}}, {"Nose_2", {0.000303f, 0.026352f, 0.06267f}}}},
    {9, {{"Nose_4", {-0.000583f, 0.027613f, 0.062759f}}, {"Mouth_2", {0.000985f, 0.006741f, 0.059395f}}, {"Eyebrow_8", {-0.037399f, 0.060681f, 0.054276f}}, {"Eyebrow_8", {0.037399f, 0.060681f, 0.054276f}, kMirror}, {"Eye_9", {0.035039f, 0.037263f, 0.058182f}}, {"Eye_9", {-0.035039f, 0.036624f, 0.058193f}, kMirror}}},
    {10, {{"Eye_6", {0.035119f, 0.039444f, 0.05809f}}, {"Eye_6", {-0.035119f, 0.035499f, 0.058182f}, kMirror}, {"Nose_5", {-0.000936f, 0.023701f, 0.062434f}}, {"Mouth_4", {-0.002865f, 0.008687f, 0.059856f}}}},
    {11, {{"Nose_2", {-0.00017f, 0.022733f, 0.062336f}}, {"Eye_6", {-0.028185f, 0.033935f, 0.059933f}, kMirror}, {"Eye_6", {0.028185f, 0.030407f, 0.059841f}}}},
    {12, {{"Eye_2", {0.031839f, 0.038028f, 0.059024f}}, {"Eye_2", {-0.031839f, 0.034961f, 0.059067f}}, {"Nose_11", {0.000514f, 0.022949f, 0.062358f}}, {"Mouth_6", {-0.000847f, 0.006153f, 0.05924f}}, {"Eyebrow_7", {-0.034295f, 0.06241f, 0.054773f}}, {"Eyebrow_7", {0.034295f, 0.06241f, 0.054773f}, kMirror}}},
    {13, {{"Eye_2", {0.038451f, 0.031214f, 0.057112f}}, {"Eye_2", {-0.038451f, 0.033804f, 0.057174f}}, {"Mouth_6", {-0.001424f, 0.007891f, 0.059685f}}}},
    {14, {{"Eye_5", {0.026053f, 0.034666f, 0.060392f}}, {"Eye_5", {-0.026053f, 0.035712f, 0.060391f}, kMirror}, {"Mouth_3", {0.000706f, 0.007155f, 0.059504f}}}},
    {15, {{"Eye_1", {0.034791f, 0.033138f, 0.05826f}}, {"Eye_1", {-0.034791f, 0.029942f, 0.058155f}}, {"Mouth_7", {-0.000606f, 0.005924f, 0.059179f}}, {"Nose_2", {-0.000975f, 0.026585f, 0.062685f}}, {"Eyebrow_1", {-0.037289f, 0.05722f, 0.05514f}}, {"Eyebrow_1", {0.037289f, 0.05722f, 0.05514f}, kMirror}}},
    {16, {{"Nose_2", {-0.001597f, 0.02338f, 0.062395f}}, {"Mouth_1", {-0.002999f, 0.002526f, 0.058164f}}, {"Eye_2", {0.034246f, 0.029892f, 0.058305f}}, {"Eye_2", {-0.034246f, 0.033353f, 0.058415f}}}},
    {17, {{"Eye_2", {0.02993578f, 0.03672458f, 0.05895682f}}, {"Eye_2", {-0.02853522f, 0.03413619f, 0.05919257f}}}},
    {18, {{"Mouth_10", {-0.000916f, 0.004523f, 0.058788f}}, {"Eye_10", {0.027319f, 0.032738f, 0.060104f}}, {"Eye_10", {-0.027319f, 0.036534f, 0.060117f}, kMirror}}},
    {19, {{"Mouth_6", {-0.002387f, 0.002859f, 0.058279f}}, {"Eye_9", {0.030734f, 0.033624f, 0.059334f}}, {"Eye_9", {-0.030734f, 0.030833f, 0.059262f}, kMirror}}},
    {20, {{"Eye_9", {0.030454f, 0.034963f, 0.059411f}}, {"Eye_9", {-0.030454f, 0.032332f, 0.059378f}, kMirror}, {"Eyebrow_12", {-0.029547f, 0.055616f, 0.057633f}}, {"Eyebrow_12", {0.029547f, 0.055616f, 0.057633f}, kMirror}, {"Mouth_8", {-0.00212f, 0.007283f, 0.059521f}}}},
    {21, {{"Mouth_6", {-0.0008f, 0.004611f, 0.058814f}}, {"Eye_6", {0.033061f, 0.031383f, 0.058688f}}, {"Eye_6", {-0.033061f, 0.031158f, 0.05868f}, kMirror}, {"Eyebrow_9", {-0.035515f, 0.058141f, 0.055481f}}, {"Eyebrow_9", {0.035515f, 0.058141f, 0.055481f}, kMirror}}},
    {22, {{"Mouth_10", {0.00291f, 0.010115f, 0.060191f}}, {"Nose_3", {0.001578f, 0.022561f, 0.062308f}}, {"Eye_2", {0.028172f, 0.03885f, 0.059873f}}, {"Eye_2", {-0.028172f, 0.038589f, 0.059882f}}, {"Eyebrow_1", {-0.02849f, 0.064394f, 0.055764f}}, {"Eyebrow_1", {0.02849f, 0.064394f, 0.055764f}, kMirror}}},
    {23, {{"Eye_11", {0.036479f, 0.040143f, 0.057661f}}, {"Eye_11", {-0.036479f, 0.038224f, 0.057738f}}, {"Mouth_11", {-0.002832f, 0.00229f, 0.058095f}}}},
    {24, {{"Eye_1", {0.029632f, 0.034362f, 0.059605f}}, {"Eye_1", {-0.029632f, 0.032822f, 0.059585f}}, {"Eyebrow_6", {-0.030421f, 0.060331f, 0.056373f}}, {"Eyebrow_6", {0.030421f, 0.060331f, 0.056373f}, kMirror}, {"Nose_2", {0.000548f, 0.027559f, 0.062755f}}, {"Mouth_7", {0.00273f, 0.01188f, 0.060582f}}}},
    {25, {{"Mouth_12", {-0.000123f, 0.010404f, 0.06029f}}, {"Nose_1", {0.000269f, 0.027302f, 0.062739f}}, {"Eye_12", {0.0f, 0.035268f, 0.063f}}, {"Eyebrow_12", {0.0f, 0.055495f, 0.06113f}, kMirror}}},
    {26, {{"Eye_2", {0.036395f, 0.03249f, 0.057782f}}, {"Eye_2", {-0.036395f, 0.031205f, 0.057743f}}}},
    {27, {{"Mouth_3", {0.001349f, 0.011468f, 0.060517f}}, {"Eye_4", {0.036259f, 0.035528f, 0.057851f}}, {"Eye_4", {-0.036259f, 0.033122f, 0.057836f}}, {"Nose_5", {-0.000255f, 0.02381f, 0.062448f}}, {"Eyebrow_7", {-0.036842f, 0.061155f, 0.05433f}}, {"Eyebrow_7", {0.036842f, 0.061155f, 0.05433f}, kMirror}}},
    {28, {{"Nose_5", {-1.6e-05f, 0.026786f, 0.062703f}}, {"Mouth_7", {0.000944f, 0.011803f, 0.060591f}}, {"Eye_1", {0.027651f, 0.034131f, 0.060052f}}, {"Eye_1", {-0.027651f, 0.030892f, 0.059978f}}}},
    {29, {{"Eye_4", {0.033133f, 0.030367f, 0.05863f}}, {"Eye_4", {-0.033133f, 0.034253f, 0.058728f}}, {"Mouth_12", {-0.000397f, 0.011336f, 0.060495f}}}},
    {30, {{"Eye_5", {0.037333f, 0.038106f, 0.057483f}}, {"Eye_4", {-0.037333f, 0.040417f, 0.057389f}}, {"Mouth_4", {-0.001444f, 0.007864f, 0.059678f}}, {"Nose_2", {-0.000595f, 0.022684f, 0.062329f}}}},
};

// Same layout as the ordinary table. The ids must stay apart from the ordinary ones, since an id
// picks the preset's images whichever list it came from. Preset 101 has three parts, so its record
// gets numParts 3 and the mirror flags false, true, false.
const Preset kChristmas[] = {
    {101, {{"Eye_7", {0.03212584f, 0.03702782f, 0.05852328f}}, {"Eye_7", {-0.0298421f, 0.03687142f, 0.05898059f}, kMirror}, {"Mouth_4", {-0.0001030634f, 0.01160922f, 0.06310811f}}}},
    {102, {{"Eye_9", {0.027704f, 0.039515f, 0.059951f}}, {"Eye_9", {-0.027704f, 0.040685f, 0.059896f}, kMirror}, {"Mouth_1", {0.002506f, 0.006206f, 0.059232f}}, {"Eyebrow_11", {-0.029037f, 0.063849f, 0.055787f}}, {"Eyebrow_11", {0.029037f, 0.063849f, 0.055787f}, kMirror}}},
    {103, {{"Mouth_7", {0.001795f, 0.002039f, 0.058037f}}, {"Nose_5", {-0.000117f, 0.022282f, 0.062286f}}, {"Eye_4", {0.032521f, 0.036412f, 0.058882f}}, {"Eye_4", {-0.032521f, 0.036224f, 0.058884f}}, {"Eyebrow_6", {-0.033282f, 0.05743f, 0.056287f}}, {"Eyebrow_6", {0.033282f, 0.05743f, 0.056287f}, kMirror}}},
    {104, {{"Eye_7", {-0.032155f, 0.038026f, 0.058944f}, kMirror}, {"Eye_7", {0.032155f, 0.038478f, 0.05893f}}, {"Nose_5", {-0.000588f, 0.024888f, 0.062548f}}, {"Mouth_7", {-0.002363f, 0.009843f, 0.06014f}}}},
    {105, {{"Nose_7", {0.000123f, 0.02632f, 0.062668f}}, {"Mouth_6", {-0.000341f, 0.011125f, 0.060449f}}, {"Eye_2", {0.02923f, 0.034858f, 0.059701f}}, {"Eye_2", {-0.02923f, 0.03268f, 0.059676f}}}},
    {106, {{"Eye_7", {-0.032572f, 0.035351f, 0.058878f}, kMirror}, {"Eye_7", {0.032572f, 0.036893f, 0.058861f}}, {"Mouth_5", {0.001195f, 0.011415f, 0.060507f}}}},
};
// clang-format on

void Fill(StartCharacterList& list, StartCharactersClass& character, const Preset* begin,
          const Preset* end) {
    // The range is half open: end is never read, and begin equal to end appends nothing.
    for (const Preset* p = begin; p != end; ++p) {
        // Starts from the default values, so a field that the lines below don't set can't carry
        // over from the preset before.
        character = StartCharactersClass{};
        character.id = p->id;
        // Equals the length of the three arrays below, and must go on doing so if parts are ever
        // added to or taken from a record.
        character.numParts = static_cast<int>(p->parts.size());
        // The arrays are sized before the loop because operator[] doesn't grow a vector; writing
        // to an index past the end would be undefined behaviour.
        character.partNames.resize(p->parts.size());
        character.partPos.resize(p->parts.size());
        character.partFlipX.resize(p->parts.size());
        size_t i = 0;
        // One index ties name, position and flag together. For preset 1, i = 1 gives partNames[1]
        // "Eye_7", partPos[1].x -0.03385935 and partFlipX[1] true.
        for (const Part& part : p->parts) {
            character.partNames[i] = part.name;
            character.partPos[i] = part.position;
            character.partFlipX[i] = part.flipX;
            ++i;
        }
        // The list takes a copy, so the working record can be reused for the next preset. After
        // the last round it still holds the last preset of the range.
        list.push_back(character);
    }
}

}  // namespace

// Uses the component's own record as the working space. The Christmas table is filled last, so
// `character` ends up as preset 106 with its three parts.
void StartCharacters::BuildLists() {
    BuildLists(character);
}

// Has no component to borrow a record from, so it works in a local one that is dropped on return.
// The effect on the shared lists is the same.
void StartCharacters::Build() {
    StartCharactersClass working;
    BuildLists(working);
}

// The working record is passed in by reference so that the member and the static entry can share
// this code. Nothing is read from it: Fill overwrites it for each preset.
void StartCharacters::BuildLists(StartCharactersClass& working) {
    // One registration covers both lists. The callback captures nothing, as it touches static
    // members alone, and it leaves two empty lists: after a reset there is nothing to draw until
    // the next build.
    engine::RegisterStaticReset(&characters, [] {
        characters = std::make_shared<StartCharacterList>();
        christmasCharacters = std::make_shared<StartCharacterList>();
    });
    // Two separate new objects, so a build also ends the sharing that choosing the Christmas list
    // sets up. Filling them as locals means that an exception on the way, such as a failed
    // allocation, leaves the shared lists as they were.
    auto ordinary = std::make_shared<StartCharacterList>();
    auto christmas = std::make_shared<StartCharacterList>();
    Fill(*ordinary, working, std::begin(kOrdinary), std::end(kOrdinary));
    Fill(*christmas, working, std::begin(kChristmas), std::end(kChristmas));
    // Swapping the pointers doesn't touch the old list objects. Code that copied a shared_ptr
    // earlier keeps its old list alive and won't see the new records, so readers should go through
    // the static members again after a build.
    characters = std::move(ordinary);
    christmasCharacters = std::move(christmas);
}

// Waking the component restores records that were already drawn, since the build starts from the
// tables and not from what is left in the lists.
void StartCharacters::Awake() {
    BuildLists();
}

}  // namespace tiko
