/*
 * Serves as both the settings and the pause popup. Build makes the controls of the two layouts in
 * one panel, and Init shows one set and hides the other according to the scene state it is given.
 * The music and sound switches keep their values in Prefs, and the same values serve as indexes
 * into listImg for the icons. The player's name goes from the stored data into the field by
 * FillName and back by Submit. The buttons that leave the popup share Back and then each set the
 * scene state they lead to.
 */
#include "game/ui/PopUpSettngAndPause.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/ui/ScreenAds.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiPlay.h"

namespace {
Button* Switch(Transform* panel, const char* name, const char* caption, float x, Image** icon) {
  using namespace UiKit;
  Button* b = IconButton(name, panel, "icon_music_on", Palette::kBlue, {0.5f, 0.5f}, {x, 170}, 190);
  *icon = b->transform().Find("Icon")->gameObject()->GetComponent<Image>();
  Label("Label", &b->transform(), caption, 40, {0.5f, 0}, {0.5f, 1}, {0, -4}, {300, 56}, Color::Hex(Palette::kText));
  return b;
}
}  // namespace

PopUpSettngAndPause* PopUpSettngAndPause::Build(Transform* canvas) {
  using namespace UiKit;
  auto* p = NewPopUp<PopUpSettngAndPause>("PopUpSettngAndPause", canvas);
  Transform* panel = p->Frame({960, 760}, "SETTINGS", Palette::kPurple);
  p->imgBorder = panel->gameObject()->GetComponent<Image>();
  p->listSprite = {Sprites::Get("ui_panel"), Sprites::Get("ui_panel_blue")};
  // The order matters, as the stored switch values index this list: 2 and 3 are music on and off,
  // 4 and 5 sound on and off. Moving an entry changes which icon a saved setting shows.
  p->listImg = {Sprites::Get("icon_vibrate"), Sprites::Get("icon_vibrate"), Sprites::Get("icon_music_on"),
                Sprites::Get("icon_music_off"), Sprites::Get("icon_sound_on"), Sprites::Get("icon_sound_off")};
  Image* icon = nullptr;
  p->btnMusic = Switch(panel, "BtnMusic", "MUSIC", -270, &icon);
  p->imgMusic = icon;
  p->btnSound = Switch(panel, "BtnSound", "SOUND", 0, &icon);
  p->imgSound = icon;
  p->btnVib = Switch(panel, "BtnVib", "VIBRATION", 270, &icon);
  p->imgVib = icon;
  // After the third call icon still points at the vibration picture. Switch gave it the music
  // icon, and Init sets the music and sound pictures but not this one.
  icon->sprite = Sprites::Get("icon_vibrate");

  // ---- settings: the name field and its submit button
  GameObject* field = Node("InputName", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {-70, -170}, {560, 120});
  // The field spans -350 to 210 across the panel and the submit button 228 to 352, in the same
  // band where the pause layout has its two buttons. That is why Init must never leave both sets
  // showing.
  Picture(field, "ui_pill", Color::white(), true, true);
  auto* in = field->AddComponent<InputField>();
  in->characterLimit = kNameLimit;
  Text* shown = Label("Text", &field->transform(), "", 52, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2}, {500, 100},
                      Color::Hex(Palette::kText), TextAnchor::MiddleLeft);
  // Tags typed into a name are shown as plain characters instead of styling it.
  shown->richText = false;
  shown->wrap = false;
  Text* hint = Label("Placeholder", &field->transform(), "Your name...", 48, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2}, {500, 100},
                     Color::Hex(0xa090b8), TextAnchor::MiddleLeft);
  in->textComponent = shown;
  in->placeholder = hint;
  // The offset of 70 cancels the field's own -70, which puts the heading on the panel's centre
  // line.
  Label("Heading", &field->transform(), "YOUR NAME", 40, {0.5f, 1}, {0.5f, 0}, {70, 6}, {560, 56}, Color::Hex(Palette::kText));
  p->inputField = in;
  Button* ok = IconButton("BtnSubmit", panel, "icon_check", Palette::kGreen, {0.5f, 0.5f}, {290, -170}, 124);
  // Bound here because the popup keeps the button's object and not the button, so Start has
  // nothing to bind.
  ok->onClick.Add(p, &PopUpSettngAndPause::Submit);
  p->imgSumit = ok->gameObject();
  p->btnBack = p->CloseButton(panel);

  // ---- pause: resume and home
  p->btnResume = TextButton("BtnResume", panel, "RESUME", Palette::kGreen, {0.5f, 0.5f}, {-210, -180}, {390, 140}, 56, "icon_play");
  // Each button is 390 wide: resume spans -405 to -15 and home 15 to 405.
  p->btnHome = TextButton("BtnHome", panel, "HOME", Palette::kBlue, {0.5f, 0.5f}, {210, -180}, {390, 140}, 56, "icon_home");
  return p;
}

void PopUpSettngAndPause::Start() {
  if (btnVib) btnVib->onClick.Add(this, &PopUpSettngAndPause::OnVib);
  if (btnMusic) btnMusic->onClick.Add(this, &PopUpSettngAndPause::OnMusic);
  if (btnSound) btnSound->onClick.Add(this, &PopUpSettngAndPause::OnSound);
  if (btnBack) btnBack->onClick.Add(this, &PopUpSettngAndPause::OnClickBack);
  if (btnResume) btnResume->onClick.Add(this, &PopUpSettngAndPause::OnClickResume);
  if (btnHome) btnHome->onClick.Add(this, &PopUpSettngAndPause::OnClickHome);
  if (inputField) {
    inputField->characterLimit = kNameLimit;
    // The text passed in is ignored; Submit reads the field, so the keyboard and the check button
    // take the same path.
    inputField->onSubmit.Add([self = Ref<PopUpSettngAndPause>(this)](const std::string&) {
      if (self) self->Submit();
    });
  }
}

void PopUpSettngAndPause::FillName() {
  GameManager* gm = GameManager::ins();
  // Set without notifying, so filling the field does not pass for the player's typing. Without
  // game data the field keeps what it has.
  if (inputField && gm && gm->dataGame) inputField->SetTextWithoutNotify(gm->DataPlayer().namePlayer);
}

// A state other than PopUpPause or PopUpSetting changes no layout: the popup opens with the one it
// had before.
void PopUpSettngAndPause::Init(EStateScene eStateScene) {
  ScreenAds::ShowMRec();
  // Takes refs of different types, the buttons and the input field. imgSumit refers to an object
  // directly and is switched on its own.
  auto show = [](auto& ref, bool on) {
    if (ref) ref->gameObject()->SetActive(on);
  };
  GameManager* gm = GameManager::ins();
  if (eStateScene == EStateScene::PopUpPause) {
    layout_ = eStateScene;
    show(btnBack, false);
    show(btnResume, true);
    show(btnHome, true);
    show(inputField, false);
    if (imgSumit) imgSumit->SetActive(false);
    if (imgBorder && listSprite.size() > 1) imgBorder->sprite = listSprite[1];
    UiKit::SetLabel(Title(), "PAUSED");
    // Pausing sets the break-time clock back, as the booster and break-time popups do when they
    // let play go on.
    if (gm && gm->ui && gm->ui->play) gm->ui->play->ResetTime();
    if (gm) gm->ChangeStatePlay(EStateGamePlay::Pause);
  } else if (eStateScene == EStateScene::PopUpSetting) {
    layout_ = eStateScene;
    show(btnBack, true);
    show(btnResume, false);
    show(btnHome, false);
    show(inputField, true);
    if (imgSumit) imgSumit->SetActive(true);
    if (imgBorder && !listSprite.empty()) imgBorder->sprite = listSprite[0];
    UiKit::SetLabel(Title(), "SETTINGS");
  }
  Open();
  // Runs at each opening, so a name typed earlier but not submitted gives way to the stored one.
  FillName();
  // The defaults are the two "on" icons and go with the ON values written below when nothing is
  // saved yet. The music key alone is tested, since that branch writes both keys together.
  int music = 2, sound = 4;
  if (Prefs::HasKey(AudioManager::KEY_MUSIC)) {
    music = Prefs::GetInt(AudioManager::KEY_MUSIC) == AudioManager::MUSIC_ON ? AudioManager::MUSIC_ON : AudioManager::MUSIC_OFF;
    sound = Prefs::GetInt(AudioManager::KEY_SOUND) == AudioManager::SOUND_ON ? AudioManager::SOUND_ON : AudioManager::SOUND_OFF;
  } else {
    Prefs::SetInt(AudioManager::KEY_MUSIC, AudioManager::MUSIC_ON);
    Prefs::SetInt(AudioManager::KEY_SOUND, AudioManager::SOUND_ON);
    Prefs::Save();
  }
  SetIcon(imgMusic.get(), music);
  SetIcon(imgSound.get(), sound);
}

void PopUpSettngAndPause::SetIcon(Image* img, int index) {
  // An index outside the list leaves the picture as it is.
  if (img && index >= 0 && index < static_cast<int>(listImg.size())) img->sprite = listImg[static_cast<size_t>(index)];
}

void PopUpSettngAndPause::OnMusic() {
  AudioManager::Sfx(AudioManager::SFX_ClICK);
  // The new value is also the icon's index: from on, the switch goes to MUSIC_OFF, and SetIcon
  // takes the icon at that place in listImg.
  int now = Prefs::GetInt(AudioManager::KEY_MUSIC) == AudioManager::MUSIC_OFF ? AudioManager::MUSIC_ON : AudioManager::MUSIC_OFF;
  SetIcon(imgMusic.get(), now);
  Prefs::SetInt(AudioManager::KEY_MUSIC, now);
  Prefs::Save();
  // Called once the new value is in Prefs, so a check that reads the setting there finds the new
  // one.
  if (AudioManager* a = AudioManager::ins()) a->CheckSound();
}

void PopUpSettngAndPause::OnSound() {
  AudioManager::Sfx(AudioManager::SFX_ClICK);
  // Works as OnMusic does, on its own key and icon; the music setting is not touched.
  int now = Prefs::GetInt(AudioManager::KEY_SOUND) == AudioManager::SOUND_OFF ? AudioManager::SOUND_ON : AudioManager::SOUND_OFF;
  SetIcon(imgSound.get(), now);
  Prefs::SetInt(AudioManager::KEY_SOUND, now);
  Prefs::Save();
  if (AudioManager* a = AudioManager::ins()) a->CheckSound();
}

void PopUpSettngAndPause::OnVib() {}

// Close plays the click and hides the MREC, so the handlers that call Back do neither. Switching
// off right after it skips the shrink.
void PopUpSettngAndPause::Back() {
  Close();
  gameObject()->SetActive(false);
}

void PopUpSettngAndPause::Submit() {
  GameManager* gm = GameManager::ins();
  if (!inputField || !gm || !gm->dataGame) return;
  // An empty field is no name: the stored one stays, and the field shows it again.
  if (inputField->text.empty()) {
    FillName();
    return;
  }
  // The name is stored without closing the popup, which is why the click is played here and not
  // left to Close.
  gm->dataGame->UpdateName(inputField->text);
  AudioManager::Sfx(AudioManager::SFX_ClICK);
}

void PopUpSettngAndPause::OnClickBack() {
  ScreenAds::ShowInterstitialAd(true);
  Back();
  if (GameManager* gm = GameManager::ins()) gm->eStateScene = EStateScene::SceneHome;
}

void PopUpSettngAndPause::OnClickResume() {
  ScreenAds::ShowInterstitialAd(true);
  Back();
  if (GameManager* gm = GameManager::ins()) {
    // PopUpRevive grants a reward in this scene state alone, so it has to be set back before play
    // goes on.
    gm->eStateScene = EStateScene::ScenePlay;
    gm->ChangeStatePlay(EStateGamePlay::Play);
  }
}

void PopUpSettngAndPause::OnClickHome() {
  ScreenAds::ShowInterstitialAd(true);
  // Comes before the test below, so the popup closes even without a GameManager.
  Back();
  GameManager* gm = GameManager::ins();
  if (!gm) return;
  gm->DespawnMap();
  gm->eStateScene = EStateScene::SceneHome;
  if (gm->ui) gm->ui->SwitchScene(EStateScene::SceneHome);
}

void PopUpSettngAndPause::DumpState(nlohmann::json& out) const {
  PopUpBase::DumpState(out);
  out["layout"] = EStateSceneName(layout_);
  // Gives the name of the sprite on show, not the value in Prefs, so a dump reveals an icon that
  // does not match its setting.
  out["music"] = imgMusic && imgMusic->sprite ? imgMusic->sprite->name : "";
  out["sound"] = imgSound && imgSound->sprite ? imgSound->sprite->name : "";
}
