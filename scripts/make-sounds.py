#!/usr/bin/env python3
"""Writes data/sounds/library/SoundLibrary.json: the sound library with its groups, mixer and
snapshots, and one synthesised placeholder clip per sound name (the game ships no recordings;
the engine synthesises each clip from its recipe when it is first loaded).

Run from the repository root: python3 scripts/make-sounds.py
"""
import json
import os
import zlib

HUB = ["AMBIENCE_HUB_CITY", "AMBIENCE_HUB_SUBURB", "AMBIENCE_HUB_METROPOLIS", "AMBIENCE_HUB_METROPOLIS2"]
CUTSCENE_MUSIC = ["CUTSCENE_MUSIC_FUN_", "CUTSCENE_MUSIC_HAPPY_", "CUTSCENE_MUSIC_MYSTERY_", "CUTSCENE_MUSIC_NEUTRAL_",
                  "CUTSCENE_MUSIC_SAD_", "CUTSCENE_MUSIC_HAPPINES", "CUTSCENE_MUSIC_HOPEFUL", "CUTSCENE_MUSIC_NEUTRAL",
                  "CUTSCENE_MUSIC_SUSPENSE"]
CUTSCENE_SFX = [
    "CUTSCENE_SFX_CAMERA_", "CUTSCENE_SFX_CATFOOD_", "CUTSCENE_SFX_CATS_", "CUTSCENE_SFX_DOOROPEN_",
    "CUTSCENE_SFX_MANYTHINGSFALLING_", "CUTSCENE_SFX_MEOW_", "CUTSCENE_SFX_PHONENOTIFICATION_", "CUTSCENE_SFX_PINFALL_",
    "CUTSCENE_SFX_BISCUITJAR_", "CUTSCENE_SFX_CAT_ANGRY_", "CUTSCENE_SFX_CROWD_HIGH", "CUTSCENE_SFX_CROWD_LOW",
    "CUTSCENE_SFX_CROWD_MEDIUM", "CUTSCENE_SFX_CUPBREAKING_", "CUTSCENE_SFX_DOG_ANGRY_", "CUTSCENE_SFX_DOG_CRYING_",
    "CUTSCENE_SFX_DOG_CURIOUS_", "CUTSCENE_SFX_DOG_EATING_", "CUTSCENE_SFX_DOG_LICK_", "CUTSCENE_SFX_DOG_PAINGROWL_",
    "CUTSCENE_SFX_DOG_SNUGGLING_", "CUTSCENE_SFX_DOG_TIMIDBARK_", "CUTSCENE_SFX_DOG_WALKING_", "CUTSCENE_SFX_FOOTSTEPS_",
    "CUTSCENE_SFX_HOSPITALMACHINEBEEPS_", "CUTSCENE_SFX_PILLS_", "CUTSCENE_SFX_PLASTICBAG_", "CUTSCENE_SFX_PRINTER_",
    "CUTSCENE_SFX_SOFA_", "CUTSCENE_SFX_SYRINGE_", "CUTSCENE_SFX_TELEPHONE_ANSWER_", "CUTSCENE_SFX_TELEPHONE_CALLRECEIVE",
    "CUTSCENE_SFX_TELEPHONE_ENDCALL_", "CUTSCENE_SFX_TELEPHONE_VOICE_FIRST", "CUTSCENE_SFX_TELEPHONE_VOICE_SECOND",
    "CUTSCENE_SFX_TELEPHONE_VOICE_THIRD", "CUTSCENE_SFX_HARDSTEPS", "CUTSCENE_SFX_PAPERTHROW", "CUTSCENE_SFX_STEPSFADEOUT"]
MUSIC = ["MUSIC_GAMEPLAY_FAST", "MUSIC_GAMEPLAY_NORMAL", "MUSIC_LOSE", "MUSIC_MAINTHEME", "MUSIC_WIN_FANFARE",
         "MUSIC_WIN_LOOP"]
MOODS = ["ANGRY", "HAPPY", "IDLE", "SAD"]
GRUNTS1 = [f"{k}_GRUNT_{m}" for k in ["CAT_L", "CAT_M", "DOG_L", "DOG_M", "RODENT", "CACATUA", "CALOPSITA",
                                         "CANARIOBELGA", "CARDEAL", "PAPAGAIO", "PERIQUITO"] for m in MOODS]
UI = ["BOOSTER_INGAME", "BOOSTER_OUTGAME", "CLICK_GENERALBUTTON", "CLICK_PLAYBUTTON", "CLICK_TAKEDROPBUTTON", "COIN",
      "GOALACHIEVED", "ITEMBOXOPEN", "ITEMRECEIVE", "LOSTLIFE", "POPUP_CLOSED", "STARTGAMEPLAYPOPUP", "TASK_FINISHED",
      "TASK_ACCEPT", "TASK_AVAILABLE", "TASK_BLOCKED", "TASK_RETURNEDPET", "TASK_LOST", "TIMER_TICK",
      "WORKSTATIONUPGRADE"]
COURIER = ["COURIER_GLOVES", "COURIER_GRAB", "COURIER_RELEASE"]
WORKSTATIONS = [
    "WORKSTATION_PERCH", "WORKSTATION_CLEANING", "WORKSTATION_CLEANING_BLINK", "WORKSTATION_CLINIC_CIRURGY",
    "WORKSTATION_CLINIC_STERLILIZE", "WORKSTATION_CLINIC_TREAT", "WORKSTATION_COUNTER", "WORKSTATION_CUSHION",
    "WORKSTATION_GLOVES_CABINET", "WORKSTATION_GROOM", "WORKSTATION_PLAYPEN", "WORKSTATION_SHOWER_BATH",
    "WORKSTATION_SHOWER_DRYER", "WORKSTATION_SURGERY_FISRTAID_", "WORKSTATION_AESTHETICS",
    "WORKSTATION_TERRARIUM_CLOSINGDOOR", "WORKSTATION_TERRARIUM_OPENINGDOOR"]
MAP = ["PETSHOP_ANNOUNCEMENT", "AIRPLANE", "GIFTBOX_DROP", "GIFTBOX_IDLE", "GIFTBOX_OPEN", "CURRIENCIES_HUD_COIN",
       "CURRIENCIES_HUD_GEM"]
GRUNTS2 = [f"{k}_GRUNT_{m}" for k in ["BEARDEDDRAGON", "CHAMELEON", "GECKO", "IGUANA", "JABUTI"] for m in MOODS]

CONSTANTS = HUB + CUTSCENE_MUSIC + CUTSCENE_SFX + MUSIC + GRUNTS1 + UI + COURIER + WORKSTATIONS + MAP + GRUNTS2

EXCEPTIONS = {
    "CUTSCENE_SFX_CATFOOD_": "cutscene_sfx_catFood_", "CUTSCENE_SFX_DOOROPEN_": "cutscene_sfx_doorOpen_",
    "CUTSCENE_SFX_MANYTHINGSFALLING_": "cutscene_sfx_manyThingsFalling_",
    "CUTSCENE_SFX_PHONENOTIFICATION_": "cutscene_sfx_phoneNotification_",
    "CUTSCENE_SFX_PINFALL_": "cutscene_sfx_pinFall_", "CUTSCENE_SFX_BISCUITJAR_": "cutscene_sfx_biscuitJar_",
    "CUTSCENE_SFX_CUPBREAKING_": "cutscene_sfx_cupBreaking_",
    "CUTSCENE_SFX_DOG_PAINGROWL_": "cutscene_sfx_dog_painGrowl_",
    "CUTSCENE_SFX_DOG_TIMIDBARK_": "cutscene_sfx_dog_timidBark_",
    "CUTSCENE_SFX_HOSPITALMACHINEBEEPS_": "cutscene_sfx_hospitalMachineBeeps_",
    "CUTSCENE_SFX_PLASTICBAG_": "cutscene_sfx_plasticBag_",
    "CUTSCENE_SFX_TELEPHONE_CALLRECEIVE": "cutscene_sfx_telephone_callReceive",
    "CUTSCENE_SFX_TELEPHONE_ENDCALL_": "cutscene_sfx_telephone_endCall_", "MUSIC_MAINTHEME": "music_mainTheme",
    "CANARIOBELGA_GRUNT_ANGRY": "canarioBelga_grunt_angry", "CANARIOBELGA_GRUNT_HAPPY": "canarioBelga_grunt_happy",
    "CANARIOBELGA_GRUNT_IDLE": "canarioBelga_grunt_idle", "CANARIOBELGA_GRUNT_SAD": "canarioBelga_grunt_sad",
    "CLICK_GENERALBUTTON": "click_generalButton", "CLICK_PLAYBUTTON": "click_playButton",
    "CLICK_TAKEDROPBUTTON": "click_takeDropButton", "GOALACHIEVED": "goalAchieved", "ITEMBOXOPEN": "itemBoxOpen",
    "ITEMRECEIVE": "itemReceive", "LOSTLIFE": "lostLife", "POPUP_CLOSED": "popUp_closed",
    "STARTGAMEPLAYPOPUP": "startGameplayPopUp", "TASK_RETURNEDPET": "task_returnedPet",
    "WORKSTATIONUPGRADE": "workstationUpgrade", "WORKSTATION_SURGERY_FISRTAID_": "workstation_surgery_fisrtAid_",
    "GIFTBOX_DROP": "giftBox_drop", "GIFTBOX_IDLE": "giftBox_idle", "GIFTBOX_OPEN": "giftBox_open",
    "CURRIENCIES_HUD_COIN": "curriencies_HUD_coin", "CURRIENCIES_HUD_GEM": "curriencies_HUD_gem",
}


def value(constant):
    return EXCEPTIONS.get(constant, constant.lower())


def seed(name):
    return zlib.crc32(name.encode())


# A pentatonic scale keeps the generated melodies pleasant.
SCALE = [261.63, 293.66, 329.63, 392.0, 440.0, 523.25, 587.33, 659.25, 783.99, 880.0]


def melody(name, count):
    s = seed(name)
    notes = []
    for i in range(count):
        s = (s * 1103515245 + 12345) & 0x7FFFFFFF
        notes.append(SCALE[s % len(SCALE)])
    return notes


def recipe(constant, variant):
    name = value(constant) + f"_{variant}"
    s = seed(name)
    if constant.startswith("AMBIENCE_HUB"):
        return {"Wave": "Noise", "Duration": 4.0, "Volume": 0.12, "Attack": 0.2, "Release": 0.2}
    if constant.startswith("MUSIC_") or constant.startswith("CUTSCENE_MUSIC"):
        fanfare = "FANFARE" in constant or "LOSE" in constant
        return {"Wave": "Triangle", "Notes": melody(name, 6 if fanfare else 16), "Duration": 2.0 if fanfare else 8.0,
                "Volume": 0.3, "Attack": 0.01, "Release": 0.05}
    if "_GRUNT_" in constant:
        base = 300 + s % 500
        mood = constant.rsplit("_", 1)[1]
        end = {"ANGRY": base * 0.6, "HAPPY": base * 1.6, "IDLE": base, "SAD": base * 0.75}[mood]
        return {"Wave": "Saw" if mood == "ANGRY" else "Square", "Frequency": base, "EndFrequency": end,
                "Duration": 0.25, "Volume": 0.35}
    if constant.startswith("CLICK_") or constant == "TIMER_TICK":
        return {"Wave": "Square", "Frequency": 900 + s % 400, "Duration": 0.05, "Volume": 0.3, "Release": 0.02}
    if constant in ("COIN", "CURRIENCIES_HUD_COIN", "CURRIENCIES_HUD_GEM", "ITEMRECEIVE", "GOALACHIEVED",
                    "TASK_FINISHED", "TASK_RETURNEDPET", "WORKSTATIONUPGRADE", "BOOSTER_INGAME", "BOOSTER_OUTGAME"):
        return {"Wave": "Sine", "Notes": melody(name, 3), "Duration": 0.3, "Volume": 0.4}
    if any(word in constant for word in ("SHOWER", "DRYER", "CLEANING", "FALLING", "BAG", "CROWD", "STEPS", "PAPER",
                                         "SOFA", "WALKING", "PRINTER", "AIRPLANE")):
        return {"Wave": "Noise", "Duration": 0.6, "Volume": 0.2, "Attack": 0.03, "Release": 0.1}
    return {"Wave": "Sine", "Frequency": 400 + s % 600, "EndFrequency": 300 + (s >> 8) % 700, "Duration": 0.3,
            "Volume": 0.35}


def variants(constant):
    # Pet grunts come in two variants so repeated grunts differ; everything else has one.
    return 2 if "_GRUNT_" in constant else 1


BUNDLE = "sounds/clips"

GROUPS = [
    # id, children, mixer group, volume key
    ("MusicMaster", ["Music"], "MusicMaster", "MusicMasterVolume"),
    ("EffectsMaster", ["Effects", "UI", "Gameplay", "Ambiance"], "EffectsMaster", "EffectsMasterVolume"),
    ("Music", [], "Music", "MusicVolume"),
    ("Effects", [], "Effects", "EffectsVolume"),
    ("UI", [], "UI", "UIVolume"),
    ("Gameplay", [], "Gameplay", "GameplayVolume"),
    ("Ambiance", [], "Ambiance", "AmbianceVolume"),
]

MIXER = {
    "Name": "GameMixer",
    "Groups": [
        {"Name": "Master", "VolumeParameter": "MasterVolume"},
        {"Name": "MusicMaster", "Parent": "Master", "VolumeParameter": "MusicMasterVolume"},
        {"Name": "Music", "Parent": "MusicMaster", "VolumeParameter": "MusicVolume"},
        {"Name": "EffectsMaster", "Parent": "Master", "VolumeParameter": "EffectsMasterVolume"},
        {"Name": "Effects", "Parent": "EffectsMaster", "VolumeParameter": "EffectsVolume"},
        {"Name": "UI", "Parent": "EffectsMaster", "VolumeParameter": "UIVolume"},
        {"Name": "Gameplay", "Parent": "EffectsMaster", "VolumeParameter": "GameplayVolume"},
        {"Name": "Ambiance", "Parent": "EffectsMaster", "VolumeParameter": "AmbianceVolume"},
    ],
    "Snapshots": [
        {"Name": "Default", "Levels": {}},
        {"Name": "Inside", "Levels": {"Ambiance": -8}},
        {"Name": "Gameplay", "Levels": {"Ambiance": -14, "Music": -4}},
        {"Name": "MusicOnly", "Levels": {"Effects": -80, "Gameplay": -80, "Ambiance": -80}},
        {"Name": "TutorialPause", "Levels": {"Music": -12, "Effects": -10, "Ambiance": -10}},
        {"Name": "Cutscene", "Levels": {"Effects": -20, "Gameplay": -20, "Ambiance": -16}},
    ],
}


def main():
    catalog, clips = [], {}
    for constant in CONSTANTS:
        names = []
        for v in range(1, variants(constant) + 1):
            clip = f"{value(constant)}_{v}"
            names.append(clip)
            clips[f"{BUNDLE}/{clip}"] = recipe(constant, v)
        catalog.append({"Name": value(constant), "SoundClipsNames": names, "BundleName": BUNDLE})
    library = {
        "SoundCatalog": catalog,
        "SoundGroupInfos": [
            {"soundGroupID": gid, "childGroupIds": children, "enabled": True, "mixerGroup": mixer,
             "volumeKey": key, "defaultVolume": 1.0, "minDB": -80, "maxDB": 0}
            for gid, children, mixer, key in GROUPS],
        "AudioMixer": MIXER,
        "Clips": clips,
    }
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    path = os.path.join(root, "data", "sounds", "library", "SoundLibrary.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(library, f, indent=1)
        f.write("\n")
    print(f"{path}: {len(catalog)} sounds, {len(clips)} clips")


if __name__ == "__main__":
    main()
