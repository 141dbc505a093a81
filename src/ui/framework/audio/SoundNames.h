/*
 * Gives C++ code constants for catalog names, so a mistyped constant fails to compile, whereas a
 * mistyped literal would surface only when the lookup finds no entry. A constant travels as plain
 * text: it becomes the std::string that SoundLibrary::LoadRandomAudioClipWithName searches for,
 * and the same text can later be passed to SoundGroup::StopSound. The array All repeats the
 * constants so that code can walk them, and GameSoundsSoundNames inherits the very same members.
 * Nothing here holds mutable state or needs setting up at run time.
 */
#pragma once
// The names of the sound library's entries. The texts must match the library exactly (case
// included): the library finds entries by exact comparison.
#include <array>

namespace ZizivodiVuruv {

// Adding a name takes a constant, a line in All and a larger array size. An initialiser beyond the
// size does not compile, but a size raised without a new initialiser does, and leaves a null
// pointer in the last slot. A constant left out of All also compiles and is simply missed by code
// that walks the array. Static constexpr members are implicitly inline, so many source files can
// include this header without a separate definition.
struct SoundNames {
    // These are C strings, so == between two constants compares addresses, not text. Turn one side
    // into a std::string to compare contents, as happens when a name is passed to the library's
    // lookup. This constant is slot 0 of All.
    static constexpr const char* AMBIENCE_HUB_CITY = "ambience_hub_city";
    static constexpr const char* AMBIENCE_HUB_SUBURB = "ambience_hub_suburb";
    static constexpr const char* AMBIENCE_HUB_METROPOLIS = "ambience_hub_metropolis";
    // A separate entry from the one above, not a variant of it. The random choice is made among
    // the SoundClipsNames of a single entry, so asking for ambience_hub_metropolis does not pick a
    // clip listed under ambience_hub_metropolis2.
    static constexpr const char* AMBIENCE_HUB_METROPOLIS2 = "ambience_hub_metropolis2";
    // The trailing underscore is part of the name. It may look like a prefix to be completed, but
    // FindEntry does no prefix matching: "cutscene_music_fun_" finds only an entry with exactly
    // that Name, and the variants come from that entry's clip list. Dropping the underscore, or
    // appending a number to it, asks for a different entry.
    static constexpr const char* CUTSCENE_MUSIC_FUN_ = "cutscene_music_fun_";
    static constexpr const char* CUTSCENE_MUSIC_HAPPY_ = "cutscene_music_happy_";
    static constexpr const char* CUTSCENE_MUSIC_MYSTERY_ = "cutscene_music_mystery_";
    static constexpr const char* CUTSCENE_MUSIC_NEUTRAL_ = "cutscene_music_neutral_";
    static constexpr const char* CUTSCENE_MUSIC_SAD_ = "cutscene_music_sad_";
    // The text ends in a single s. Because lookup is exact, it can be respelled only together with
    // the Name in the library file; changing one side alone makes loading throw
    // AudioClipLoadError.
    static constexpr const char* CUTSCENE_MUSIC_HAPPINES = "cutscene_music_happines";
    static constexpr const char* CUTSCENE_MUSIC_HOPEFUL = "cutscene_music_hopeful";
    // Differs from CUTSCENE_MUSIC_NEUTRAL_ above only by the missing final underscore, in both the
    // constant and the text. They are two names for two lookups, so take care with completion and
    // search-and-replace.
    static constexpr const char* CUTSCENE_MUSIC_NEUTRAL = "cutscene_music_neutral";
    static constexpr const char* CUTSCENE_MUSIC_SUSPENSE = "cutscene_music_suspense";
    static constexpr const char* CUTSCENE_SFX_CAMERA_ = "cutscene_sfx_camera_";
    // The text cannot be derived by lower-casing the constant: that would give
    // "cutscene_sfx_catfood_", which does not equal "cutscene_sfx_catFood_" and so would not be
    // found. The same holds for the other texts with inner capitals, such as doorOpen,
    // manyThingsFalling, phoneNotification and pinFall.
    static constexpr const char* CUTSCENE_SFX_CATFOOD_ = "cutscene_sfx_catFood_";
    static constexpr const char* CUTSCENE_SFX_CATS_ = "cutscene_sfx_cats_";
    static constexpr const char* CUTSCENE_SFX_DOOROPEN_ = "cutscene_sfx_doorOpen_";
    static constexpr const char* CUTSCENE_SFX_MANYTHINGSFALLING_ = "cutscene_sfx_manyThingsFalling_";
    static constexpr const char* CUTSCENE_SFX_MEOW_ = "cutscene_sfx_meow_";
    static constexpr const char* CUTSCENE_SFX_PHONENOTIFICATION_ = "cutscene_sfx_phoneNotification_";
    static constexpr const char* CUTSCENE_SFX_PINFALL_ = "cutscene_sfx_pinFall_";
    static constexpr const char* CUTSCENE_SFX_BISCUITJAR_ = "cutscene_sfx_biscuitJar_";
    static constexpr const char* CUTSCENE_SFX_CAT_ANGRY_ = "cutscene_sfx_cat_angry_";
    // The three crowd names carry no trailing underscore, unlike their neighbours. They are
    // declared high, low, medium, which puts them in slots 23, 24 and 25 of All, so a slot number
    // says nothing about the level; choose by name.
    static constexpr const char* CUTSCENE_SFX_CROWD_HIGH = "cutscene_sfx_crowd_high";
    static constexpr const char* CUTSCENE_SFX_CROWD_LOW = "cutscene_sfx_crowd_low";
    static constexpr const char* CUTSCENE_SFX_CROWD_MEDIUM = "cutscene_sfx_crowd_medium";
    static constexpr const char* CUTSCENE_SFX_CUPBREAKING_ = "cutscene_sfx_cupBreaking_";
    // The nine dog names from here to dog_walking_ all end in an underscore. They are unrelated to
    // the DOG_L and DOG_M grunts further down, which use another prefix and no trailing
    // underscore, so a name cannot be moved between the two sets by swapping a part of the text.
    static constexpr const char* CUTSCENE_SFX_DOG_ANGRY_ = "cutscene_sfx_dog_angry_";
    static constexpr const char* CUTSCENE_SFX_DOG_CRYING_ = "cutscene_sfx_dog_crying_";
    static constexpr const char* CUTSCENE_SFX_DOG_CURIOUS_ = "cutscene_sfx_dog_curious_";
    static constexpr const char* CUTSCENE_SFX_DOG_EATING_ = "cutscene_sfx_dog_eating_";
    static constexpr const char* CUTSCENE_SFX_DOG_LICK_ = "cutscene_sfx_dog_lick_";
    static constexpr const char* CUTSCENE_SFX_DOG_PAINGROWL_ = "cutscene_sfx_dog_painGrowl_";
    static constexpr const char* CUTSCENE_SFX_DOG_SNUGGLING_ = "cutscene_sfx_dog_snuggling_";
    static constexpr const char* CUTSCENE_SFX_DOG_TIMIDBARK_ = "cutscene_sfx_dog_timidBark_";
    static constexpr const char* CUTSCENE_SFX_DOG_WALKING_ = "cutscene_sfx_dog_walking_";
    static constexpr const char* CUTSCENE_SFX_FOOTSTEPS_ = "cutscene_sfx_footsteps_";
    static constexpr const char* CUTSCENE_SFX_HOSPITALMACHINEBEEPS_ = "cutscene_sfx_hospitalMachineBeeps_";
    static constexpr const char* CUTSCENE_SFX_PILLS_ = "cutscene_sfx_pills_";
    static constexpr const char* CUTSCENE_SFX_PLASTICBAG_ = "cutscene_sfx_plasticBag_";
    static constexpr const char* CUTSCENE_SFX_PRINTER_ = "cutscene_sfx_printer_";
    static constexpr const char* CUTSCENE_SFX_SOFA_ = "cutscene_sfx_sofa_";
    static constexpr const char* CUTSCENE_SFX_SYRINGE_ = "cutscene_sfx_syringe_";
    // The telephone names are mixed: answer_ and endCall_ end in an underscore, while callReceive
    // and the three voice names do not. Copy the constant rather than building the text from a
    // pattern.
    static constexpr const char* CUTSCENE_SFX_TELEPHONE_ANSWER_ = "cutscene_sfx_telephone_answer_";
    static constexpr const char* CUTSCENE_SFX_TELEPHONE_CALLRECEIVE = "cutscene_sfx_telephone_callReceive";
    static constexpr const char* CUTSCENE_SFX_TELEPHONE_ENDCALL_ = "cutscene_sfx_telephone_endCall_";
    static constexpr const char* CUTSCENE_SFX_TELEPHONE_VOICE_FIRST = "cutscene_sfx_telephone_voice_first";
    static constexpr const char* CUTSCENE_SFX_TELEPHONE_VOICE_SECOND = "cutscene_sfx_telephone_voice_second";
    static constexpr const char* CUTSCENE_SFX_TELEPHONE_VOICE_THIRD = "cutscene_sfx_telephone_voice_third";
    // This name and the next two are written wholly in lower case, although they join several
    // words. Writing "hardSteps" in the manner of "doorOpen" would miss the entry.
    static constexpr const char* CUTSCENE_SFX_HARDSTEPS = "cutscene_sfx_hardsteps";
    static constexpr const char* CUTSCENE_SFX_PAPERTHROW = "cutscene_sfx_paperthrow";
    static constexpr const char* CUTSCENE_SFX_STEPSFADEOUT = "cutscene_sfx_stepsfadeout";
    // The fast and normal names are separate entries. SoundGroup::StopSound compares whole names,
    // so stopping one does not stop a player that was started with only the other.
    static constexpr const char* MUSIC_GAMEPLAY_FAST = "music_gameplay_fast";
    static constexpr const char* MUSIC_GAMEPLAY_NORMAL = "music_gameplay_normal";
    static constexpr const char* MUSIC_LOSE = "music_lose";
    static constexpr const char* MUSIC_MAINTHEME = "music_mainTheme";
    static constexpr const char* MUSIC_WIN_FANFARE = "music_win_fanfare";
    // The word loop is only part of the name. A SoundEntry holds a name, clip names and a bundle
    // name, with no setting for repetition, so nothing in the catalog entry makes this sound
    // repeat.
    static constexpr const char* MUSIC_WIN_LOOP = "music_win_loop";
    // Start of the grunt names, which come in sets of four, in the order angry, happy, idle, sad.
    // Eleven sets run from here to PERIQUITO_GRUNT_SAD and fill slots 58 to 101 of All; five more
    // close the list. Within a set the offset from the first name gives the mood: cat_l_grunt_idle
    // is slot 58 + 2 = 60. Keep the order when adding a set, so that the pattern holds throughout.
    static constexpr const char* CAT_L_GRUNT_ANGRY = "cat_l_grunt_angry";
    static constexpr const char* CAT_L_GRUNT_HAPPY = "cat_l_grunt_happy";
    static constexpr const char* CAT_L_GRUNT_IDLE = "cat_l_grunt_idle";
    static constexpr const char* CAT_L_GRUNT_SAD = "cat_l_grunt_sad";
    static constexpr const char* CAT_M_GRUNT_ANGRY = "cat_m_grunt_angry";
    static constexpr const char* CAT_M_GRUNT_HAPPY = "cat_m_grunt_happy";
    static constexpr const char* CAT_M_GRUNT_IDLE = "cat_m_grunt_idle";
    static constexpr const char* CAT_M_GRUNT_SAD = "cat_m_grunt_sad";
    static constexpr const char* DOG_L_GRUNT_ANGRY = "dog_l_grunt_angry";
    static constexpr const char* DOG_L_GRUNT_HAPPY = "dog_l_grunt_happy";
    static constexpr const char* DOG_L_GRUNT_IDLE = "dog_l_grunt_idle";
    static constexpr const char* DOG_L_GRUNT_SAD = "dog_l_grunt_sad";
    static constexpr const char* DOG_M_GRUNT_ANGRY = "dog_m_grunt_angry";
    static constexpr const char* DOG_M_GRUNT_HAPPY = "dog_m_grunt_happy";
    static constexpr const char* DOG_M_GRUNT_IDLE = "dog_m_grunt_idle";
    static constexpr const char* DOG_M_GRUNT_SAD = "dog_m_grunt_sad";
    // From here on the grunt names have no l or m part, unlike those of cat and dog. Code that
    // composes such a name has to leave that part out, since "rodent_m_grunt_angry" is not among
    // these names.
    static constexpr const char* RODENT_GRUNT_ANGRY = "rodent_grunt_angry";
    static constexpr const char* RODENT_GRUNT_HAPPY = "rodent_grunt_happy";
    static constexpr const char* RODENT_GRUNT_IDLE = "rodent_grunt_idle";
    static constexpr const char* RODENT_GRUNT_SAD = "rodent_grunt_sad";
    static constexpr const char* CACATUA_GRUNT_ANGRY = "cacatua_grunt_angry";
    static constexpr const char* CACATUA_GRUNT_HAPPY = "cacatua_grunt_happy";
    static constexpr const char* CACATUA_GRUNT_IDLE = "cacatua_grunt_idle";
    static constexpr const char* CACATUA_GRUNT_SAD = "cacatua_grunt_sad";
    static constexpr const char* CALOPSITA_GRUNT_ANGRY = "calopsita_grunt_angry";
    static constexpr const char* CALOPSITA_GRUNT_HAPPY = "calopsita_grunt_happy";
    static constexpr const char* CALOPSITA_GRUNT_IDLE = "calopsita_grunt_idle";
    static constexpr const char* CALOPSITA_GRUNT_SAD = "calopsita_grunt_sad";
    // The only grunt prefix with an inner capital. A composed name must use "canarioBelga"
    // exactly, as "canariobelga_grunt_angry" would fail the comparison.
    static constexpr const char* CANARIOBELGA_GRUNT_ANGRY = "canarioBelga_grunt_angry";
    static constexpr const char* CANARIOBELGA_GRUNT_HAPPY = "canarioBelga_grunt_happy";
    static constexpr const char* CANARIOBELGA_GRUNT_IDLE = "canarioBelga_grunt_idle";
    static constexpr const char* CANARIOBELGA_GRUNT_SAD = "canarioBelga_grunt_sad";
    static constexpr const char* CARDEAL_GRUNT_ANGRY = "cardeal_grunt_angry";
    static constexpr const char* CARDEAL_GRUNT_HAPPY = "cardeal_grunt_happy";
    static constexpr const char* CARDEAL_GRUNT_IDLE = "cardeal_grunt_idle";
    static constexpr const char* CARDEAL_GRUNT_SAD = "cardeal_grunt_sad";
    static constexpr const char* PAPAGAIO_GRUNT_ANGRY = "papagaio_grunt_angry";
    static constexpr const char* PAPAGAIO_GRUNT_HAPPY = "papagaio_grunt_happy";
    static constexpr const char* PAPAGAIO_GRUNT_IDLE = "papagaio_grunt_idle";
    static constexpr const char* PAPAGAIO_GRUNT_SAD = "papagaio_grunt_sad";
    static constexpr const char* PERIQUITO_GRUNT_ANGRY = "periquito_grunt_angry";
    static constexpr const char* PERIQUITO_GRUNT_HAPPY = "periquito_grunt_happy";
    static constexpr const char* PERIQUITO_GRUNT_IDLE = "periquito_grunt_idle";
    static constexpr const char* PERIQUITO_GRUNT_SAD = "periquito_grunt_sad";
    // Slot 102 of All, the first one after the first run of grunts.
    static constexpr const char* BOOSTER_INGAME = "booster_ingame";
    static constexpr const char* BOOSTER_OUTGAME = "booster_outgame";
    // In the click names the underscore separates the prefix, while the rest is joined with inner
    // capitals: "click_generalButton", not "click_general_button".
    static constexpr const char* CLICK_GENERALBUTTON = "click_generalButton";
    static constexpr const char* CLICK_PLAYBUTTON = "click_playButton";
    static constexpr const char* CLICK_TAKEDROPBUTTON = "click_takeDropButton";
    // This name and the four after it have no category prefix, so code that picks names by a
    // prefix such as "click_" or "task_" will not see them.
    static constexpr const char* COIN = "coin";
    static constexpr const char* GOALACHIEVED = "goalAchieved";
    static constexpr const char* ITEMBOXOPEN = "itemBoxOpen";
    static constexpr const char* ITEMRECEIVE = "itemReceive";
    static constexpr const char* LOSTLIFE = "lostLife";
    // Here popUp comes first and is followed by an underscore; in startGameplayPopUp below it
    // comes last with no underscore at all. Neither text can be inferred from the other.
    static constexpr const char* POPUP_CLOSED = "popUp_closed";
    static constexpr const char* STARTGAMEPLAYPOPUP = "startGameplayPopUp";
    // The six task names are declared in no alphabetical or other order to rely on. Only
    // returnedPet has an inner capital.
    static constexpr const char* TASK_FINISHED = "task_finished";
    static constexpr const char* TASK_ACCEPT = "task_accept";
    static constexpr const char* TASK_AVAILABLE = "task_available";
    static constexpr const char* TASK_BLOCKED = "task_blocked";
    static constexpr const char* TASK_RETURNEDPET = "task_returnedPet";
    static constexpr const char* TASK_LOST = "task_lost";
    static constexpr const char* TIMER_TICK = "timer_tick";
    // Has no underscore, so a search for the prefix "workstation_" skips it even though the names
    // below share its first word.
    static constexpr const char* WORKSTATIONUPGRADE = "workstationUpgrade";
    static constexpr const char* COURIER_GLOVES = "courier_gloves";
    static constexpr const char* COURIER_GRAB = "courier_grab";
    static constexpr const char* COURIER_RELEASE = "courier_release";
    static constexpr const char* WORKSTATION_PERCH = "workstation_perch";
    static constexpr const char* WORKSTATION_CLEANING = "workstation_cleaning";
    // Extends the name above it. As names are compared whole and not by prefix,
    // StopSound("workstation_cleaning") leaves a player that carries only
    // "workstation_cleaning_blink" running.
    static constexpr const char* WORKSTATION_CLEANING_BLINK = "workstation_cleaning_blink";
    // The texts of this name and the next are matched letter for letter, like the others, so their
    // spelling must stay identical to the library's entries.
    static constexpr const char* WORKSTATION_CLINIC_CIRURGY = "workstation_clinic_cirurgy";
    static constexpr const char* WORKSTATION_CLINIC_STERLILIZE = "workstation_clinic_sterlilize";
    static constexpr const char* WORKSTATION_CLINIC_TREAT = "workstation_clinic_treat";
    static constexpr const char* WORKSTATION_COUNTER = "workstation_counter";
    static constexpr const char* WORKSTATION_CUSHION = "workstation_cushion";
    static constexpr const char* WORKSTATION_GLOVES_CABINET = "workstation_gloves_cabinet";
    static constexpr const char* WORKSTATION_GROOM = "workstation_groom";
    static constexpr const char* WORKSTATION_PLAYPEN = "workstation_playpen";
    static constexpr const char* WORKSTATION_SHOWER_BATH = "workstation_shower_bath";
    static constexpr const char* WORKSTATION_SHOWER_DRYER = "workstation_shower_dryer";
    // The only workstation name with a trailing underscore, and also the only one with an inner
    // capital. Both belong to the text that is looked up.
    static constexpr const char* WORKSTATION_SURGERY_FISRTAID_ = "workstation_surgery_fisrtAid_";
    static constexpr const char* WORKSTATION_AESTHETICS = "workstation_aesthetics";
    // Closingdoor and openingdoor are all lower case, in contrast to the doorOpen of the cutscene
    // name.
    static constexpr const char* WORKSTATION_TERRARIUM_CLOSINGDOOR = "workstation_terrarium_closingdoor";
    static constexpr const char* WORKSTATION_TERRARIUM_OPENINGDOOR = "workstation_terrarium_openingdoor";
    static constexpr const char* PETSHOP_ANNOUNCEMENT = "petshop_announcement";
    static constexpr const char* AIRPLANE = "airplane";
    // Drop, idle and open are three entries that are loaded and stopped independently; starting
    // one has no effect on the others by virtue of the shared prefix.
    static constexpr const char* GIFTBOX_DROP = "giftBox_drop";
    static constexpr const char* GIFTBOX_IDLE = "giftBox_idle";
    static constexpr const char* GIFTBOX_OPEN = "giftBox_open";
    // HUD stays in capitals inside the text of this name and the next, so a lower-cased copy would
    // not match.
    static constexpr const char* CURRIENCIES_HUD_COIN = "curriencies_HUD_coin";
    static constexpr const char* CURRIENCIES_HUD_GEM = "curriencies_HUD_gem";
    // The second run of grunt sets, five of them, in slots 149 to 168 of All and with the same
    // mood order as the first run. Code that walks every grunt must cover both runs, since slots
    // 102 to 148 between them hold other sounds. Unlike canarioBelga, this prefix has no inner
    // capital.
    static constexpr const char* BEARDEDDRAGON_GRUNT_ANGRY = "beardeddragon_grunt_angry";
    static constexpr const char* BEARDEDDRAGON_GRUNT_HAPPY = "beardeddragon_grunt_happy";
    static constexpr const char* BEARDEDDRAGON_GRUNT_IDLE = "beardeddragon_grunt_idle";
    static constexpr const char* BEARDEDDRAGON_GRUNT_SAD = "beardeddragon_grunt_sad";
    static constexpr const char* CHAMELEON_GRUNT_ANGRY = "chameleon_grunt_angry";
    static constexpr const char* CHAMELEON_GRUNT_HAPPY = "chameleon_grunt_happy";
    static constexpr const char* CHAMELEON_GRUNT_IDLE = "chameleon_grunt_idle";
    static constexpr const char* CHAMELEON_GRUNT_SAD = "chameleon_grunt_sad";
    static constexpr const char* GECKO_GRUNT_ANGRY = "gecko_grunt_angry";
    static constexpr const char* GECKO_GRUNT_HAPPY = "gecko_grunt_happy";
    static constexpr const char* GECKO_GRUNT_IDLE = "gecko_grunt_idle";
    static constexpr const char* GECKO_GRUNT_SAD = "gecko_grunt_sad";
    static constexpr const char* IGUANA_GRUNT_ANGRY = "iguana_grunt_angry";
    static constexpr const char* IGUANA_GRUNT_HAPPY = "iguana_grunt_happy";
    static constexpr const char* IGUANA_GRUNT_IDLE = "iguana_grunt_idle";
    static constexpr const char* IGUANA_GRUNT_SAD = "iguana_grunt_sad";
    static constexpr const char* JABUTI_GRUNT_ANGRY = "jabuti_grunt_angry";
    static constexpr const char* JABUTI_GRUNT_HAPPY = "jabuti_grunt_happy";
    static constexpr const char* JABUTI_GRUNT_IDLE = "jabuti_grunt_idle";
    // Slot 168, the last of the 169. A name declared after this one belongs at the end of All too,
    // which keeps the array in declaration order.
    static constexpr const char* JABUTI_GRUNT_SAD = "jabuti_grunt_sad";

    // Every name above, in declaration order.
    static constexpr std::array<const char*, 169> All = {
        AMBIENCE_HUB_CITY,
        AMBIENCE_HUB_SUBURB,
        AMBIENCE_HUB_METROPOLIS,
        AMBIENCE_HUB_METROPOLIS2,
        CUTSCENE_MUSIC_FUN_,
        CUTSCENE_MUSIC_HAPPY_,
        CUTSCENE_MUSIC_MYSTERY_,
        CUTSCENE_MUSIC_NEUTRAL_,
        CUTSCENE_MUSIC_SAD_,
        CUTSCENE_MUSIC_HAPPINES,
        CUTSCENE_MUSIC_HOPEFUL,
        CUTSCENE_MUSIC_NEUTRAL,
        CUTSCENE_MUSIC_SUSPENSE,
        CUTSCENE_SFX_CAMERA_,
        CUTSCENE_SFX_CATFOOD_,
        CUTSCENE_SFX_CATS_,
        CUTSCENE_SFX_DOOROPEN_,
        CUTSCENE_SFX_MANYTHINGSFALLING_,
        CUTSCENE_SFX_MEOW_,
        CUTSCENE_SFX_PHONENOTIFICATION_,
        CUTSCENE_SFX_PINFALL_,
        CUTSCENE_SFX_BISCUITJAR_,
        CUTSCENE_SFX_CAT_ANGRY_,
        CUTSCENE_SFX_CROWD_HIGH,
        CUTSCENE_SFX_CROWD_LOW,
        CUTSCENE_SFX_CROWD_MEDIUM,
        CUTSCENE_SFX_CUPBREAKING_,
        CUTSCENE_SFX_DOG_ANGRY_,
        CUTSCENE_SFX_DOG_CRYING_,
        CUTSCENE_SFX_DOG_CURIOUS_,
        CUTSCENE_SFX_DOG_EATING_,
        CUTSCENE_SFX_DOG_LICK_,
        CUTSCENE_SFX_DOG_PAINGROWL_,
        CUTSCENE_SFX_DOG_SNUGGLING_,
        CUTSCENE_SFX_DOG_TIMIDBARK_,
        CUTSCENE_SFX_DOG_WALKING_,
        CUTSCENE_SFX_FOOTSTEPS_,
        CUTSCENE_SFX_HOSPITALMACHINEBEEPS_,
        CUTSCENE_SFX_PILLS_,
        CUTSCENE_SFX_PLASTICBAG_,
        CUTSCENE_SFX_PRINTER_,
        CUTSCENE_SFX_SOFA_,
        CUTSCENE_SFX_SYRINGE_,
        CUTSCENE_SFX_TELEPHONE_ANSWER_,
        CUTSCENE_SFX_TELEPHONE_CALLRECEIVE,
        CUTSCENE_SFX_TELEPHONE_ENDCALL_,
        CUTSCENE_SFX_TELEPHONE_VOICE_FIRST,
        CUTSCENE_SFX_TELEPHONE_VOICE_SECOND,
        CUTSCENE_SFX_TELEPHONE_VOICE_THIRD,
        CUTSCENE_SFX_HARDSTEPS,
        CUTSCENE_SFX_PAPERTHROW,
        CUTSCENE_SFX_STEPSFADEOUT,
        MUSIC_GAMEPLAY_FAST,
        MUSIC_GAMEPLAY_NORMAL,
        MUSIC_LOSE,
        MUSIC_MAINTHEME,
        MUSIC_WIN_FANFARE,
        MUSIC_WIN_LOOP,
        CAT_L_GRUNT_ANGRY,
        CAT_L_GRUNT_HAPPY,
        CAT_L_GRUNT_IDLE,
        CAT_L_GRUNT_SAD,
        CAT_M_GRUNT_ANGRY,
        CAT_M_GRUNT_HAPPY,
        CAT_M_GRUNT_IDLE,
        CAT_M_GRUNT_SAD,
        DOG_L_GRUNT_ANGRY,
        DOG_L_GRUNT_HAPPY,
        DOG_L_GRUNT_IDLE,
        DOG_L_GRUNT_SAD,
        DOG_M_GRUNT_ANGRY,
        DOG_M_GRUNT_HAPPY,
        DOG_M_GRUNT_IDLE,
        DOG_M_GRUNT_SAD,
        RODENT_GRUNT_ANGRY,
        RODENT_GRUNT_HAPPY,
        RODENT_GRUNT_IDLE,
        RODENT_GRUNT_SAD,
        CACATUA_GRUNT_ANGRY,
        CACATUA_GRUNT_HAPPY,
        CACATUA_GRUNT_IDLE,
        CACATUA_GRUNT_SAD,
        CALOPSITA_GRUNT_ANGRY,
        CALOPSITA_GRUNT_HAPPY,
        CALOPSITA_GRUNT_IDLE,
        CALOPSITA_GRUNT_SAD,
        CANARIOBELGA_GRUNT_ANGRY,
        CANARIOBELGA_GRUNT_HAPPY,
        CANARIOBELGA_GRUNT_IDLE,
        CANARIOBELGA_GRUNT_SAD,
        CARDEAL_GRUNT_ANGRY,
        CARDEAL_GRUNT_HAPPY,
        CARDEAL_GRUNT_IDLE,
        CARDEAL_GRUNT_SAD,
        PAPAGAIO_GRUNT_ANGRY,
        PAPAGAIO_GRUNT_HAPPY,
        PAPAGAIO_GRUNT_IDLE,
        PAPAGAIO_GRUNT_SAD,
        PERIQUITO_GRUNT_ANGRY,
        PERIQUITO_GRUNT_HAPPY,
        PERIQUITO_GRUNT_IDLE,
        PERIQUITO_GRUNT_SAD,
        BOOSTER_INGAME,
        BOOSTER_OUTGAME,
        CLICK_GENERALBUTTON,
        CLICK_PLAYBUTTON,
        CLICK_TAKEDROPBUTTON,
        COIN,
        GOALACHIEVED,
        ITEMBOXOPEN,
        ITEMRECEIVE,
        LOSTLIFE,
        POPUP_CLOSED,
        STARTGAMEPLAYPOPUP,
        TASK_FINISHED,
        TASK_ACCEPT,
        TASK_AVAILABLE,
        TASK_BLOCKED,
        TASK_RETURNEDPET,
        TASK_LOST,
        TIMER_TICK,
        WORKSTATIONUPGRADE,
        COURIER_GLOVES,
        COURIER_GRAB,
        COURIER_RELEASE,
        WORKSTATION_PERCH,
        WORKSTATION_CLEANING,
        WORKSTATION_CLEANING_BLINK,
        WORKSTATION_CLINIC_CIRURGY,
        WORKSTATION_CLINIC_STERLILIZE,
        WORKSTATION_CLINIC_TREAT,
        WORKSTATION_COUNTER,
        WORKSTATION_CUSHION,
        WORKSTATION_GLOVES_CABINET,
        WORKSTATION_GROOM,
        WORKSTATION_PLAYPEN,
        WORKSTATION_SHOWER_BATH,
        WORKSTATION_SHOWER_DRYER,
        WORKSTATION_SURGERY_FISRTAID_,
        WORKSTATION_AESTHETICS,
        WORKSTATION_TERRARIUM_CLOSINGDOOR,
        WORKSTATION_TERRARIUM_OPENINGDOOR,
        PETSHOP_ANNOUNCEMENT,
        AIRPLANE,
        GIFTBOX_DROP,
        GIFTBOX_IDLE,
        GIFTBOX_OPEN,
        CURRIENCIES_HUD_COIN,
        CURRIENCIES_HUD_GEM,
        BEARDEDDRAGON_GRUNT_ANGRY,
        BEARDEDDRAGON_GRUNT_HAPPY,
        BEARDEDDRAGON_GRUNT_IDLE,
        BEARDEDDRAGON_GRUNT_SAD,
        CHAMELEON_GRUNT_ANGRY,
        CHAMELEON_GRUNT_HAPPY,
        CHAMELEON_GRUNT_IDLE,
        CHAMELEON_GRUNT_SAD,
        GECKO_GRUNT_ANGRY,
        GECKO_GRUNT_HAPPY,
        GECKO_GRUNT_IDLE,
        GECKO_GRUNT_SAD,
        IGUANA_GRUNT_ANGRY,
        IGUANA_GRUNT_HAPPY,
        IGUANA_GRUNT_IDLE,
        IGUANA_GRUNT_SAD,
        JABUTI_GRUNT_ANGRY,
        JABUTI_GRUNT_HAPPY,
        JABUTI_GRUNT_IDLE,
        JABUTI_GRUNT_SAD,
    };
};

// The same names under a second class name.
struct GameSoundsSoundNames : SoundNames {};

}  // namespace ZizivodiVuruv
