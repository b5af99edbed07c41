#include "app/AutoPlay.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <queue>

#include "engine/backend/Platform.h"
#include "engine/pathfinding/AstarPath.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "engine/render/Camera.h"
#include "game/enemies/BossBase.h"
#include "game/enemies/BossDuck.h"
#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/JoystickManager.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/PlayerManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/ItemHome.h"
#include "game/ui/PopUpBooster.h"
#include "game/ui/PopUpBreakTime.h"
#include "game/ui/PopUpLose.h"
#include "game/ui/PopUpRating.h"
#include "game/ui/PopUpRevive.h"
#include "game/ui/PopUpSettngAndPause.h"
#include "game/ui/PopUpWin.h"
#include "game/ui/ButtonSpeed.h"
#include "game/ui/UIDoor.h"
#include "game/ui/UiHome.h"
#include "game/ui/UiManager.h"
#include "game/ui/ScreenAds.h"
#include "game/ui/UiPlay.h"

namespace {
constexpr int kTapFinger = 1, kStickFinger = 2;
constexpr float kNear = 1.6f;          // world units: a boss this close is a danger
constexpr float kThreat = 2.6f;        // and this close while it comes nearer
constexpr float kSafe = 4.5f;          // and this far if it comes fast (a chase)
constexpr float kOutOfSight = 6.f;     // cells of walk a hiding place behind a wall is worth in a flight
constexpr float kRemember = 3.f;       // seconds a boss gone off screen is still kept in mind
constexpr float kWatch = 3.5f;         // world units: a boss this near the goal is waited out first
constexpr float kWaitOut = 3.f;        // seconds a watched target is waited for before other loot
constexpr float kReplan = 0.3f;        // seconds between path searches
constexpr float kBerth = 4.5f;         // world units a path keeps from a boss when it can (about its sight)
constexpr float kStickReach = 70.f;    // pixels the finger moves from the joystick's centre
constexpr float kRead = 0.4f;          // seconds a tutorial text stands still before the bot acts on it
constexpr float kLookAhead = 6.f;      // world units: where the bot heads along the guide arrow
constexpr float kHideAtMost = 15.f;    // seconds hidden with the danger still by, before running from it
constexpr float kNoHideAfter = 6.f;    // and seconds after that before it hides again
constexpr float kStandStill = 4.f;     // seconds a boss stands still before it is no danger
constexpr int kDragFrames = 8;         // frames a drag of the map list moves, and then holds still
constexpr float kGiveUpAfter = 600.f;  // seconds of a run before the bot leaves it for home

GameManager* Gm() { return GameManager::ins(); }
UiManager* Ui() { return Gm() ? Gm()->ui.get() : nullptr; }

// The middle of what can be seen of a widget: a banner drawn over its lower part takes a tap
// there, so the finger goes to the part above it.
Vector2 CenterOf(const Object* o) {
  const auto* c = dynamic_cast<const Component*>(o);
  if (!c) return {};
  Canvas::ForceUpdateCanvases();
  Rect r = RectOf(c->gameObject())->WorldRect();
  const float covered = ScreenAds::BannerInsetBottom();
  const float bottom = std::max(r.y, covered);
  const float top = r.y + r.height;
  return top - bottom > 8.f ? Vector2{r.center().x, (bottom + top) * 0.5f} : r.center();
}

// A popup whose panel has finished growing: a tap now lands where the button is drawn.
bool Ready(const PopUpBase* p) {
  return p && p->IsOpen() && p->containter && p->containter->transform().localScale.x >= 0.999f &&
         p->containter->alpha >= 0.999f;
}

bool Shown(const Component* c) { return c && c->gameObject()->activeInHierarchy(); }

bool Loot(const ItemInGame* it) { return it && it->eStateItem == EStateItem::itemCoin; }

// On the screen the player looks at (with a little margin): what the bot may see.
bool OnScreen(Vector3 world) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  Vector3 s = cam->WorldToScreenPoint(world);
  const float m = 20.f;
  return s.x >= -m && s.y >= -m && s.x <= Screen::width + m && s.y <= Screen::height + m;
}

// A boss that can hurt: a duck before its first hit only follows (its calm look says so).
bool Harmful(const MapBoss* b) {
  const auto* duck = dynamic_cast<const BossDuck*>(b);
  return !duck || duck->Phase2();
}

// The straight walk from a to b stays on walkable cells of the grid.
bool Clear(const GridGraph& g, Vector2 a, Vector2 b) {
  float len = (b - a).magnitude();
  int steps = std::max(1, static_cast<int>(len / (g.nodeSize * 0.4f)));
  for (int i = 0; i <= steps; ++i) {
    Vector2 p = Vector2::Lerp(a, b, static_cast<float>(i) / steps);
    GridCell c;
    if (!g.WorldToCell(p, c) || !g.Walkable(c.x, c.y)) return false;
  }
  return true;
}
}  // namespace

double AutoPlay::Now() { return Time::time; }

void AutoPlay::Forget() {
  seen_.clear();
  lastSeen_.clear();
  skipUntil_.clear();
  target_ = nullptr;
}

void AutoPlay::Say(const std::string& what) {
  if (what == doing_) return;
  doing_ = what;
  Log("autoplay: " + what);
}

void AutoPlay::Tap(Platform& p, Vector2 screen) {
  if (tapPhase_ != 0) return;
  p.scripted()->Press(screen, kTapFinger);
  tapAt_ = screen;
  tapPhase_ = 1;
}

bool AutoPlay::TapWidget(Platform& p, const Object* widget) {
  const auto* c = dynamic_cast<const Component*>(widget);
  if (!c || !Shown(c) || tapPhase_ != 0) return false;
  Tap(p, CenterOf(c));
  wait_ = 0.4f;
  return true;
}

void AutoPlay::Steer(Platform& p, Vector2 dir) {
  if (dir.magnitude() < 1e-3f) return StopSteering(p);
  dir = dir.normalized();
  if (!steering_) {
    // The joystick takes a press only while no other finger is down.
    if (tapPhase_ != 0) return;
    JoystickManager* stick = JoystickManager::ins();
    if (!stick || !stick->joystickBase) return;
    stickBase_ = RectOf(stick->joystickBase.get())->WorldRect().center();
    p.scripted()->Press(stickBase_, kStickFinger);
    steering_ = true;
    return;
  }
  p.scripted()->Move(stickBase_ + dir * kStickReach, kStickFinger);
  // The handle stays at rest when the press went to something drawn over the stick (a screen
  // that was still closing): lift the finger and press again.
  JoystickManager* stick = JoystickManager::ins();
  deadStick_ = stick && stick->joystickVec2.magnitude() < 1e-3f ? deadStick_ + Time::deltaTime : 0;
  if (deadStick_ > 0.3f) {
    StopSteering(p);
    deadStick_ = 0;
  }
}

void AutoPlay::StopSteering(Platform& p) {
  if (!steering_) return;
  p.scripted()->Release(stickBase_, kStickFinger);
  steering_ = false;
}

bool AutoPlay::AdOnScreen(Platform& p) {
  Engine* e = Engine::Current();
  GameObject* overlay = nullptr;
  for (Scene* s : {e->PersistentScene(), e->ActiveScene()})
    if (s)
      for (GameObject* g : s->GetRootGameObjects())
        if (g->activeSelf() && !g->IsDestroyPending() && g->name.rfind("AdOverlay", 0) == 0) overlay = g;
  if (!overlay) {
    adUp_ = 0;
    return false;
  }
  StopSteering(p);
  Say("watching an ad");
  adUp_ += Time::unscaledDeltaTime;
  Transform* status = overlay->transform().Find("Card/Status");
  const Text* t = status ? status->gameObject()->GetComponent<Text>() : nullptr;
  const bool rewardPending = t && t->text.find("Reward in") != std::string::npos;
  if (adUp_ > 1.5f && !rewardPending)
    if (Transform* close = overlay->transform().Find("Card/Close")) TapWidget(p, close->gameObject()->GetComponent<RectTransform>());
  return true;
}

bool AutoPlay::Popups(Platform& p) {
  UiManager* ui = Ui();
  if (!ui) return false;
  if (ui->win && ui->win->IsOpen()) {
    StopSteering(p);
    Say("collecting the win");
    // A look at the pay-out first, as a player would.
    if (ui->win->isBlock && Ready(ui->win.get()) && winFor_ > 2.4f && TapWidget(p, ui->win->btnTapToContinue.get())) ++wins_;
    return true;
  }
  if (ui->lose && ui->lose->IsOpen()) {
    Say("leaving a lost run");
    if (Ready(ui->lose.get())) TapWidget(p, ui->lose->btnContinue.get());
    return true;
  }
  if (ui->revive && ui->revive->IsOpen()) {
    StopSteering(p);
    Say("taking the revive");
    if (Ready(ui->revive.get()) && ui->revive->isReTime) TapWidget(p, ui->revive->btnContinue.get());
    return true;
  }
  if (ui->booster && ui->booster->IsOpen()) {
    Say("starting the run");
    if (!Ready(ui->booster.get()) || boosterFor_ <= 0.8f) return true;
    // Speed outruns every boss: worth its price whenever the balance shown pays for it.
    PopUpBooster* b = ui->booster.get();
    if (Shown(b->btnSpeed.get()) && Gm()->DataPlayer().coin >= b->priceSpeed && TapWidget(p, b->btnSpeed.get())) {
      Say("buying speed");
      return true;
    }
    TapWidget(p, b->btnBack.get());
    return true;
  }
  if (ui->settngAndPause && ui->settngAndPause->IsOpen()) {
    StopSteering(p);
    if (Ready(ui->settngAndPause.get())) {
      if (givingUp_ && Shown(ui->settngAndPause->btnHome.get())) givingUp_ = !TapWidget(p, ui->settngAndPause->btnHome.get());
      else
        TapWidget(p, Shown(ui->settngAndPause->btnResume.get()) ? static_cast<Object*>(ui->settngAndPause->btnResume.get())
                                                                : ui->settngAndPause->btnBack.get());
    }
    return true;
  }
  if (ui->breakTime && ui->breakTime->IsOpen()) {
    StopSteering(p);
    Say("on a break");
    return true;  // it resumes by itself
  }
  if (ui->rating && ui->rating->IsOpen()) {
    if (Ready(ui->rating.get())) TapWidget(p, ui->rating->btnNo.get());
    return true;
  }
  if (ui->comingSoon && ui->comingSoon->IsOpen()) {
    Transform* ok = ui->comingSoon->containter ? ui->comingSoon->containter->transform().Find("BtnOk") : nullptr;
    if (Ready(ui->comingSoon.get()) && ok) TapWidget(p, ok->gameObject()->GetComponent<Button>());
    return true;
  }
  return false;
}

void AutoPlay::Home(Platform& p) {
  UiManager* ui = Ui();
  UiHome* home = ui ? ui->home.get() : nullptr;
  if (!home || !home->gameObject()->activeInHierarchy() || home->listItemHome.empty()) return;
  if (inRun_) {
    inRun_ = false;
    Forget();
    ++runsEnded_;
    char when[32];
    std::snprintf(when, sizeof when, "%.1f", static_cast<double>(Time::time));
    Log("autoplay: run " + std::to_string(runsEnded_) + " over; " + std::to_string(wins_) + " won, balance " +
        std::to_string(Gm()->DataPlayer().coin) + "; map " + std::to_string(runMap_) + (wins_ > winsBefore_ ? " won" : " lost") +
        " at game time " + when + " s");
    if (o_.runs > 0 && runsEnded_ >= o_.runs) {
      Say("done");
      Application::Quit();
      return;
    }
    wait_ = 1.0f;  // let the list settle where the screen scrolled it
    return;
  }
  if (homeFor_ < 1.2f) return;
  std::vector<ItemHome*> open;
  for (auto& e : home->listItemHome)
    if (e && e->gameObject()->activeSelf() && e->IsOpen()) open.push_back(e.get());
  if (open.empty()) return;
  ItemHome* newest = open.back();
  if (o_.everyMap) {
    auto next = std::find_if(open.begin(), open.end(), [this](const ItemHome* card) { return card->idMap > lastMap_; });
    newest = next == open.end() ? open.front() : *next;
  }
  Say("starting map " + std::to_string(newest->idMap));
  // A card off the edge of the list is brought into view with a drag, as a thumb would.
  RectTransform* view = home->scrollRect && home->scrollRect->viewport ? home->scrollRect->viewport.get() : nullptr;
  Canvas::ForceUpdateCanvases();
  Rect card = RectOf(newest->gameObject())->WorldRect(), shown = view ? view->WorldRect() : card;
  if (card.x < shown.x || card.xMax() > shown.xMax()) {
    float dx = std::clamp((shown.center().x - card.center().x) * 0.8f, -600.f, 600.f);
    dragFrom_ = shown.center();
    p.scripted()->Press(dragFrom_, kTapFinger);
    tapAt_ = dragFrom_ + Vector2{dx, 0};
    tapPhase_ = 2;
    dragFrame_ = 0;
    return;
  }
  if (TapWidget(p, newest->btn.get())) {
    inRun_ = true;
    winsBefore_ = wins_;
    runFor_ = 0;
    givingUp_ = false;
    lastMap_ = newest->idMap;
    wait_ = 1.0f;
  }
}

bool AutoPlay::Goal(Vector3& goal, bool& pressWhenNear, ItemInGame*& want) {
  GameManager* gm = Gm();
  PlayerManager* pl = gm->Player();
  MapController* map = gm->MapControllerActive();
  if (!pl || !map) return false;
  pressWhenNear = false;
  want = nullptr;
  const Vector3 pos = pl->transform().position();
  int loot = 0;
  for (auto& r : pl->carry->itemPick) loot += Loot(r.get());
  // What lies about, as far as the bot has seen: an item once on screen stays where it was until
  // someone carries it, so it is remembered.
  std::vector<ItemInGame*> free;
  std::vector<ItemInGame*> carts;
  for (auto& r : map->listItemInMap) {
    ItemInGame* it = r.get();
    if (!it || !it->gameObject()->activeInHierarchy() || it->isSell || pl->Carries(it)) continue;
    if (OnScreen(it->transform().position())) seen_.insert(it);
    if (!seen_.count(it) || Now() < skipUntil_[it]) continue;
    if (Loot(it)) free.push_back(it);
    if (it->eStateItem == EStateItem::ItemCart) carts.push_back(it);
  }
  const int capacity = pl->carry->isCart ? 3 : 1;
  GameObject* receiver = GameObject::Find("Receiver");
  auto sell = [&] {
    if (!receiver) return false;
    intent_ = Intent::Sell;
    target_ = nullptr;
    goal = receiver->transform().position();
    return true;
  };
  if (loot > 0 && loot >= capacity) return sell();
  auto guarded = [this](const ItemInGame* it, float by) {
    for (Vector2 b : bosses_)
      if ((b - Vector2(it->transform().position())).magnitude() < by) return true;
    return false;
  };
  auto listed = [](const std::vector<ItemInGame*>& v, const ItemInGame* it) { return std::find(v.begin(), v.end(), it) != v.end(); };
  // The target chosen stays the target until it is had or gone: a choice remade every frame
  // swings between two goals as bosses walk by and reaches neither.
  ItemInGame* keep = target_.get();
  if (keep && !(listed(free, keep) || (listed(carts, keep) && !pl->carry->isCart && pl->carry->itemPick.empty()))) keep = nullptr;
  if (!keep) {
    float best = std::numeric_limits<float>::max();
    for (ItemInGame* it : free) {
      float d = (it->transform().position() - pos).magnitude() + (guarded(it, kThreat) ? 100.f : 0.f);
      if (d < best) best = d, keep = it;
    }
    // A cart first when there is one within reach and nothing is carried yet: three loads a trip.
    if (!pl->carry->isCart && pl->carry->itemPick.empty())
      for (ItemInGame* c : carts) {
        float d = (c->transform().position() - pos).magnitude();
        if (!guarded(c, kBerth) && d < best + 6.f) best = d, keep = c;
      }
    target_ = keep;
  }
  if (!keep) {
    if (loot > 0) return sell();
    // Nothing seen is left: follow the guide arrow beyond the screen's edge.
    GameObject* arrow = pl->guide ? pl->guide->arrowTarget.get() : nullptr;
    if (!arrow || !arrow->activeInHierarchy()) return false;
    const float a = (arrow->transform().rotation() + 90.f) * Mathf::Deg2Rad;
    intent_ = Intent::Explore;
    goal = pos + Vector3{std::cos(a), std::sin(a), 0} * kLookAhead;
    return true;
  }
  // With loot in the cart and the rest guarded, sell what is carried first.
  if (loot > 0 && guarded(keep, kThreat)) return sell();
  intent_ = keep->eStateItem == EStateItem::ItemCart ? Intent::Cart : Intent::Loot;
  goal = keep->transform().position();
  pressWhenNear = true;
  want = keep;
  return true;
}

std::vector<GridCell> AutoPlay::Search(const GridGraph& g, GridCell start, GridCell goal) const {
  // A* over the walkable cells, 8-connected without cutting corners, where cells near a boss cost
  // more: the walk keeps its distance when there is room to.
  const int w = g.width(), h = g.depth();
  auto index = [w](int x, int y) { return y * w + x; };
  auto penalty = [this, &g](int x, int y) {
    Vector2 c = g.CellCenter(x, y);
    float extra = 0;
    for (Vector2 b : bosses_) {
      float d = (c - b).magnitude();
      if (d < kBerth) extra += (kBerth - d) * 12.f;
    }
    return extra;
  };
  std::vector<float> cost(static_cast<size_t>(w) * h, std::numeric_limits<float>::max());
  std::vector<int> from(cost.size(), -1);
  using Node = std::pair<float, int>;
  std::priority_queue<Node, std::vector<Node>, std::greater<Node>> open;
  auto heuristic = [&](int x, int y) { return std::hypot(static_cast<float>(x - goal.x), static_cast<float>(y - goal.y)); };
  cost[static_cast<size_t>(index(start.x, start.y))] = 0;
  open.push({heuristic(start.x, start.y), index(start.x, start.y)});
  while (!open.empty()) {
    auto [f, i] = open.top();
    open.pop();
    int x = i % w, y = i / w;
    if (x == goal.x && y == goal.y) break;
    const float here = cost[static_cast<size_t>(i)];
    if (f - heuristic(x, y) > here + 1e-3f) continue;  // a stale entry
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dy) continue;
        int nx = x + dx, ny = y + dy;
        if (!g.Walkable(nx, ny)) continue;
        if (dx && dy && (!g.Walkable(x + dx, y) || !g.Walkable(x, y + dy))) continue;
        float next = here + ((dx && dy) ? 1.4142f : 1.f) + penalty(nx, ny);
        size_t j = static_cast<size_t>(index(nx, ny));
        if (next >= cost[j]) continue;
        cost[j] = next;
        from[j] = i;
        open.push({next + heuristic(nx, ny), index(nx, ny)});
      }
  }
  std::vector<GridCell> cells;
  int i = index(goal.x, goal.y);
  if (from[static_cast<size_t>(i)] < 0 && !(goal == start)) return cells;
  for (; i >= 0; i = from[static_cast<size_t>(i)]) cells.push_back({i % w, i / w});
  std::reverse(cells.begin(), cells.end());
  return cells;
}

std::vector<float> AutoPlay::Spread(const GridGraph& g, const std::vector<GridCell>& sources) const {
  // Walking distance in cells from the nearest source to every cell (8-connected, no cut corners).
  const int w = g.width(), h = g.depth();
  std::vector<float> dist(static_cast<size_t>(w) * h, std::numeric_limits<float>::max());
  using Node = std::pair<float, int>;
  std::priority_queue<Node, std::vector<Node>, std::greater<Node>> open;
  for (const GridCell& c : sources) {
    dist[static_cast<size_t>(c.y * w + c.x)] = 0;
    open.push({0.f, c.y * w + c.x});
  }
  while (!open.empty()) {
    auto [d, i] = open.top();
    open.pop();
    if (d > dist[static_cast<size_t>(i)]) continue;
    int x = i % w, y = i / w;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        int nx = x + dx, ny = y + dy;
        if ((!dx && !dy) || !g.Walkable(nx, ny)) continue;
        if (dx && dy && (!g.Walkable(x + dx, y) || !g.Walkable(x, y + dy))) continue;
        float next = d + ((dx && dy) ? 1.4142f : 1.f);
        size_t j = static_cast<size_t>(ny * w + nx);
        if (next >= dist[j]) continue;
        dist[j] = next;
        open.push({next, ny * w + nx});
      }
  }
  return dist;
}

bool AutoPlay::Escape(Vector3 from, Vector3& to) {
  // The cell within a short run that the player reaches well before any boss seen, as far from
  // them as can be: away along the floor, round corners, never into a dead end a boss reaches first.
  AstarPath* grid = AstarPath::Find();
  if (!grid || bosses_.empty()) return false;
  const GridGraph& g = grid->graph();
  GridCell me;
  if (!g.NearestWalkable(from, me)) return false;
  std::vector<GridCell> them;
  for (Vector2 b : bosses_)
    if (GridCell c; g.NearestWalkable(b, c)) them.push_back(c);
  if (them.empty()) return false;
  const std::vector<float> mine = Spread(g, {me}), theirs = Spread(g, them);
  const float reach = 7.f / g.nodeSize;
  float best = -std::numeric_limits<float>::max();
  int pick = -1;
  for (size_t i = 0; i < mine.size(); ++i) {
    // Never the cell it stands on: a chase is outrun by moving on, not by standing at the end.
    if (mine[i] > reach || mine[i] < reach * 0.4f || theirs[i] == std::numeric_limits<float>::max() || theirs[i] < mine[i] + 2.f)
      continue;
    // Room around the cell counts: a corner is where a chase ends.
    const int cx = static_cast<int>(i) % g.width(), cy = static_cast<int>(i) / g.width();
    int room = 0, close = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const bool w = g.Walkable(cx + dx, cy + dy);
        room += w;
        close += w && std::abs(dx) <= 1 && std::abs(dy) <= 1;
      }
    // Along a wall or the map's edge the body does not fit where the grid's cell does.
    if (close < 9 || cx < 2 || cy < 2 || cx >= g.width() - 2 || cy >= g.depth() - 2) continue;
    float score = theirs[i] - 0.4f * mine[i] + 0.35f * room;
    // Behind a wall from every boss: a chase that loses sight of the player ends.
    const Vector2 here = g.CellCenter(cx, cy);
    bool unseen = true;
    for (Vector2 b : bosses_) unseen = unseen && !Clear(g, b, here);
    if (unseen) score += kOutOfSight;
    if (score > best) best = score, pick = static_cast<int>(i);
  }
  if (pick < 0) return false;
  Vector2 c = g.CellCenter(pick % g.width(), pick / g.width());
  to = {c.x, c.y, 0};
  return true;
}

Vector2 AutoPlay::PathDirection(Vector3 from, Vector3 to) {
  AstarPath* grid = AstarPath::Find();
  Vector2 direct = Vector2(to) - Vector2(from);
  if (!grid) return direct;
  GridGraph& g = grid->graph();
  if (sinceDecision_ >= kReplan || (pathGoal_ - to).magnitude() > 0.2f || path_.empty()) {
    sinceDecision_ = 0;
    pathGoal_ = to;
    path_.clear();
    GridCell a, b;
    if (g.NearestWalkable(from, a) && g.NearestWalkable(to, b, &a))
      for (const GridCell& c : Search(g, a, b)) path_.push_back(g.CellCenter(c.x, c.y));
    path_.push_back(to);
  }
  // Aim at the farthest point ahead that a straight walk reaches.
  Vector2 here = from;
  while (path_.size() > 1 && (path_.front() - here).magnitude() < g.nodeSize * 0.6f) path_.erase(path_.begin());
  Vector2 aim = path_.front();
  for (size_t i = 1; i < std::min<size_t>(path_.size(), 6); ++i)
    if (Clear(g, here, path_[i])) aim = path_[i];
  return aim - here;
}

void AutoPlay::Run(Platform& p, float dt) {
  GameManager* gm = Gm();
  UiManager* ui = Ui();
  PlayerManager* pl = gm ? gm->Player() : nullptr;
  MapController* map = gm ? gm->MapControllerActive() : nullptr;
  if (!pl || !map || !ui || !ui->play || gm->eStateGamePlay != EStateGamePlay::Play || !ui->play->gameObject()->activeInHierarchy()) {
    StopSteering(p);
    return;
  }
  UiPlay* hud = ui->play.get();
  const Vector3 pos = pl->transform().position();
  if (map != mapSeen_.get()) {
    Forget();
    mapSeen_ = map;
    runMap_ = gm->indexMap;  // the map's name on the HUD
  }
  sinceDecision_ += dt;
  if (Tutorial(p, dt, pos)) return;
  // A run that has gone on far longer than any map takes is left for home, as a stuck player would.
  runFor_ += dt;
  if (runFor_ > kGiveUpAfter && !givingUp_ && Shown(hud->setting.get())) {
    StopSteering(p);
    Say("giving up a run that goes nowhere");
    givingUp_ = TapWidget(p, hud->setting.get());
    return;
  }

  // The nearest boss, how fast it comes at the player (its own motion, not the player's), and
  // where every boss stands (the path search keeps clear of them).
  float bossDist = std::numeric_limits<float>::max();
  Vector3 bossPos;
  const Component* nearest = nullptr;
  bosses_.clear();
  for (auto& b : map->listBoss) {
    if (!b || !b->gameObject()->activeInHierarchy() || !Harmful(b.get())) {
      lastSeen_.erase(b.get());
      continue;
    }
    if (!OnScreen(b->transform().position())) continue;
    lastSeen_[b.get()] = {b->transform().position(), Now()};
    float d = (b->transform().position() - pos).magnitude();
    if (d < bossDist) bossDist = d, bossPos = b->transform().position(), nearest = b.get();
  }
  // A boss that just left the screen is still about where it was last seen, for a while.
  for (const auto& [who, seen] : lastSeen_)
    if (Now() - seen.at < kRemember) bosses_.push_back(seen.pos);
  float approach = 0, bossSpeed = 0;
  if (nearest && nearest == lastBoss_ && dt > 0 && bossDist > 1e-3f) {
    approach = Vector2::Dot((Vector2(bossPos) - Vector2(lastBossPos_)) / dt, (Vector2(pos) - Vector2(bossPos)) / bossDist);
    bossSpeed = (Vector2(bossPos) - Vector2(lastBossPos_)).magnitude() / dt;
  }
  standFor_ = nearest == lastBoss_ && bossSpeed < 0.2f ? standFor_ + dt : 0;
  lastBoss_ = nearest;
  lastBossPos_ = bossPos;

  if (pl->IsHidden()) {
    StopSteering(p);
    hiddenFor_ += dt;
    Say("hiding");
    // Out again once the boss is far, or has turned away and is not close (it cannot see a
    // hidden player, so waiting for it to leave the room wastes the run).
    closingAvg_ += (approach - closingAvg_) * std::min(1.f, dt * 4);
    const bool gone = bossDist > kSafe + 1.5f || (hiddenFor_ > 3.f && bossDist > kSafe && closingAvg_ < -0.2f);
    // A boss that stays by the spot (a waiting duck never leaves a hidden player) is run from.
    const bool waitedOut = hiddenFor_ > kHideAtMost;
    if (((gone && hiddenFor_ > 2.f) || waitedOut) && hud->eStateClick == EStateClick::ExitHide && TapWidget(p, hud->click.get())) {
      // A boss that waits by the spot sees the player come out: the next flight runs, not hides here.
      for (auto& r : map->listItemInMap)
        if (ItemInGame* it = r.get(); it && it->eStateItem == EStateItem::ItemHide && (it->transform().position() - pos).magnitude() < 1.5f)
          skipUntil_[it] = Now() + 8.f;
      fleeing_ = waitedOut;  // else the danger has passed while hidden
      closingAvg_ = 0;
      if (waitedOut) {
        Say("leaving a hiding spot a boss waits by");
        noHideFor_ = kNoHideAfter;
      }
    }
    return;
  }
  hiddenFor_ = 0;
  noHideFor_ = std::max(0.f, noHideFor_ - dt);

  // A weapon in hand keeps loot out of it: put it down.
  for (auto& r : pl->carry->itemPick)
    if (r && r->eStateItem == EStateItem::ItemMelee && Shown(hud->drop.get())) {
      TapWidget(p, hud->drop.get());
      return;
    }

  Vector3 goal;
  bool press = false;
  ItemInGame* want = nullptr;
  // A boss is a danger when very close, or coming at the player (faster than a patrol: a chase);
  // the bot keeps away until it no longer is for a moment.
  closingAvg_ += (approach - closingAvg_) * std::min(1.f, dt * 4);
  // A boss that has stood still for a while without striking is no danger until it moves again:
  // running from it would last for ever.
  const bool threat = standFor_ < kStandStill && (bossDist < kNear || (bossDist < kThreat + 0.9f && closingAvg_ > 0.3f) ||
                                                  (bossDist < kSafe + 1.f && closingAvg_ > 1.5f));
  if (threat) {
    fleeing_ = true;
    calmFor_ = 0;
  } else if (fleeing_ && (calmFor_ += dt) > 1.5f) {
    fleeing_ = false;
  }
  if (std::getenv("LOOTRUN_AUTOPLAY_TRACE") && (traceFor_ += dt) > 1.f) {
    traceFor_ = 0;
    Log("autoplay: at " + std::to_string(pos.x) + "," + std::to_string(pos.y) + " boss " + std::to_string(bossDist) + " carrying " +
        std::to_string(pl->carry->itemPick.size()) + (pl->carry->isCart ? " cart" : "") + " mode " + EStateClickName(hud->eStateClick) +
        " sold " + std::to_string(hud->CoinCurrent()) + " goal " + std::to_string(pathGoal_.x) + "," + std::to_string(pathGoal_.y) +
        " doing " + doing_ + " steer " + std::to_string(steering_) + " tap " + std::to_string(tapPhase_) + " stick " +
        std::to_string(JoystickManager::ins() ? JoystickManager::ins()->joystickVec2.x : -9.f) + " wait " + std::to_string(waitedFor_));
  }
  if (fleeing_) {
    // A hiding spot close at hand, nearer to us than to the boss, is the way out; else run.
    ItemInGame* spot = nullptr;
    for (auto& r : map->listItemInMap) {
      ItemInGame* it = r.get();
      if (!it || it->eStateItem != EStateItem::ItemHide || !it->gameObject()->activeInHierarchy() || !OnScreen(it->transform().position()))
        continue;
      float mine = (it->transform().position() - pos).magnitude(), theirs = (it->transform().position() - bossPos).magnitude();
      if (mine < 3.f && mine < theirs && noHideFor_ <= 0 && Now() >= skipUntil_[it]) spot = it;
    }
    // On the spot but the button offers something else (loot lies there too): not a way out.
    if (spot && hud->eStateClick != EStateClick::Hide && (spot->transform().position() - pos).magnitude() < 0.7f) {
      skipUntil_[spot] = Now() + 15.f;
      spot = nullptr;
    }
    if (spot && hud->eStateClick == EStateClick::Hide) {
      Say("hiding from a boss");
      StopSteering(p);
      TapWidget(p, hud->click.get());
      return;
    }
    if (spot) {
      Say("running to a hiding spot");
      goal = spot->transform().position();
    } else {
      Say("keeping away from a boss");
      // A chase: sprint while the energy lasts.
      if (ButtonSpeed* sprint = hud->btnSpeed.get(); sprint && Shown(sprint) && !sprint->IsHolding() && closingAvg_ > 1.5f &&
                                                    sprint->CurrentEnergy() > sprint->MaxEnergy() * 0.3f && tapPhase_ == 0)
        if (sprint->btn) TapWidget(p, sprint->btn.get());
      if (unstickFor_ > 0) {
        unstickFor_ -= dt;
        Steer(p, unstickDir_);
        lastPos_ = pos;
        return;
      }
      if (steering_ && (pos - lastPos_).magnitude() < 0.01f) stuckFor_ += dt;
      else stuckFor_ = 0;
      lastPos_ = pos;
      if (stuckFor_ > 0.3f) {
        // Held by something: the way straight away from the boss along the walls.
        stuckFor_ = 0;
        Vector2 away = (Vector2(pos) - Vector2(bossPos)).normalized();
        unstickDir_ = std::abs(away.x) > std::abs(away.y) ? Vector2{0, away.y >= 0 ? 1.f : -1.f} : Vector2{away.x >= 0 ? 1.f : -1.f, 0};
        unstickFor_ = 0.5f;
        path_.clear();
        return;
      }
      if (Vector3 safe; Escape(pos, safe)) {
        Steer(p, PathDirection(pos, safe));
        return;
      }
      AstarPath* grid = AstarPath::Find();
      Vector2 away = (Vector2(pos) - Vector2(bossPos)).normalized();
      Vector2 best = away;
      float bestScore = -1e9f;
      for (int i = 0; i < 16; ++i) {
        float a = i * 22.5f * Mathf::Deg2Rad;
        Vector2 d{std::cos(a), std::sin(a)};
        Vector2 to = Vector2(pos) + d * 1.5f;
        if (grid && !Clear(grid->graph(), pos, to)) continue;
        // Away from every boss in mind, not only the nearest: two can close in from both sides.
        float score = (to - Vector2(bossPos)).magnitude();
        for (Vector2 b : bosses_) score = std::min(score, (to - b).magnitude());
        score += Vector2::Dot(d, away);
        if (score > bestScore) bestScore = score, best = d;
      }
      Steer(p, best);
      return;
    }
  } else if (!Goal(goal, press, want)) {
    Say("waiting");
    StopSteering(p);
    return;
  } else {
    static const char* const kSaid[] = {"going for loot", "fetching the cart", "selling", "following the arrow"};
    Say(kSaid[static_cast<int>(intent_)]);
    // A sale happens as the player walks in; one already standing in the receiver steps out and back.
    if (!press && (Vector2(goal) - Vector2(pos)).magnitude() < 1.1f) {
      atReceiver_ += dt;
      if (atReceiver_ > 0.6f) {
        atReceiver_ = 0;
        Vector2 out = Vector2(pos) - Vector2(goal);
        unstickDir_ = out.magnitude() > 0.05f ? out.normalized() : Vector2{-1, 0};
        unstickFor_ = 0.8f;
      }
    } else {
      atReceiver_ = 0;
    }
  }

  // A boss standing by the goal: wait at a distance for it to walk on (not for ever).
  bool goalWatched = false;
  for (Vector2 b : bosses_) goalWatched |= (b - Vector2(goal)).magnitude() < kWatch;
  // The wait is counted per target, so a boss that steps in and out of view is waited out once.
  if (target_.get() != waitTarget_) waitedFor_ = 0, waitTarget_ = target_.get();
  // Only a boss that is not coming at the player is waited out; one that comes is fled.
  if (!fleeing_ && goalWatched && bossDist < 6.f && closingAvg_ < 0.3f && (Vector2(goal) - Vector2(pos)).magnitude() > 1.2f) {
    waitedFor_ += dt;
    if (waitedFor_ < kWaitOut) {
      Say("waiting for a boss to move on");
      StopSteering(p);
      return;
    }
    // It stays: try other loot for a while.
    if (ItemInGame* t = target_.get()) skipUntil_[t] = Now() + 20.f;
    target_ = nullptr;
    waitedFor_ = 0;
  }

  // In reach of what it came for: press the action button.
  if (press && want) {
    bool inRange = false;
    for (auto& r : pl->carry->itemCurrent) inRange |= r.get() == want;
    for (auto& r : pl->carry->itemCurrentCart) inRange |= r.get() == want;
    if (inRange && hud->eStateClick == EStateClick::Pick && Shown(hud->click.get())) {
      StopSteering(p);
      TapWidget(p, hud->click.get());
      return;
    }
    // In reach, but the button offers a hiding spot nearer by (a cart parked at a crate): step
    // past the item, away from the spot, until the button offers the item.
    pickBlocked_ = inRange ? pickBlocked_ + dt : 0;
    if (pickBlocked_ > 1.f && unstickFor_ <= 0) {
      pickBlocked_ = 0;
      const ItemInGame* spot = nullptr;
      for (auto& r : map->listItemInMap)
        if (const ItemInGame* it = r.get(); it && it->eStateItem == EStateItem::ItemHide && it->gameObject()->activeInHierarchy() &&
                                            (!spot || (it->transform().position() - pos).magnitude() < (spot->transform().position() - pos).magnitude()))
          spot = it;
      const Vector2 aside = spot ? Vector2(want->transform().position()) - Vector2(spot->transform().position()) : Vector2{};
      unstickDir_ = aside.magnitude() > 0.05f ? aside.normalized() : Vector2{-1, 0};
      unstickFor_ = 0.5f;
    }
  }

  // Unstick: a walk that has not moved for a while turns aside briefly and plans again.
  if (unstickFor_ > 0) {
    unstickFor_ -= dt;
    Steer(p, unstickDir_);
    lastPos_ = pos;
    return;
  }
  if (steering_ && (pos - lastPos_).magnitude() < 0.02f) stuckFor_ += dt;
  else stuckFor_ = 0;
  lastPos_ = pos;
  if (stuckFor_ > 0.8f) {
    stuckFor_ = 0;
    float a = Random::Range(0.f, 360.f) * Mathf::Deg2Rad;
    unstickDir_ = {std::cos(a), std::sin(a)};
    unstickFor_ = 0.4f;
    path_.clear();
    return;
  }
  Steer(p, PathDirection(pos, goal));
}

// The guided first map, as a new player meets it: read the text, then do what the arrow shows: tap
// the button it points at, or walk to the spot on the map it stands over. No arrow: wait.
bool AutoPlay::Tutorial(Platform& p, float dt, Vector3 pos) {
  TutorialManager* tm = TutorialManager::Instance();
  if (!tm || !tm->tutorialActive) return false;
  const std::string text = tm->txtTutorial ? tm->txtTutorial->text : std::string();
  if (text != readText_) {
    readText_ = text;
    readFor_ = 0;
  }
  readFor_ += dt;
  GameObject* button = tm->arrowTargetUi.get();
  GameObject* spot = tm->arrowTargetInMap.get();
  if (button && button->activeInHierarchy()) {
    StopSteering(p);
    if (readFor_ < kRead) {
      Say("reading the tutorial");
      return true;
    }
    Say("tapping where the tutorial points");
    if (tapPhase_ == 0) {
      Tap(p, Vector2(button->transform().position()));
      wait_ = 0.6f;
    }
    return true;
  }
  if (spot && spot->activeInHierarchy()) {
    Say("walking where the tutorial points");
    Steer(p, PathDirection(pos, spot->transform().position()));
    return true;
  }
  StopSteering(p);
  Say("reading the tutorial");
  return true;
}

void AutoPlay::BeforeTick(Platform& p, float dt) {
  if (!p.scripted()) return;
  // A tap's release, one frame after its press.
  if (tapPhase_ == 1) {
    p.scripted()->Release(tapAt_, kTapFinger);
    tapPhase_ = 0;
  }
  // A drag moves the finger over some frames, then holds it still as long before lifting it, so
  // the list stops where the finger left it (lifted while moving, it flings on past the card).
  if (tapPhase_ == 2) {
    ++dragFrame_;
    if (dragFrame_ <= kDragFrames) {
      p.scripted()->Move(Vector2::Lerp(dragFrom_, tapAt_, static_cast<float>(dragFrame_) / kDragFrames), kTapFinger);
    } else if (dragFrame_ <= 2 * kDragFrames) {
      p.scripted()->Move(tapAt_, kTapFinger);
    } else {
      p.scripted()->Release(tapAt_, kTapFinger);
      tapPhase_ = 0;
      wait_ = 0.5f;
    }
    return;
  }
  GameManager* gm = Gm();
  UiManager* ui = Ui();
  if (!gm || !ui) return;

  // The moments worth a screenshot, each timed from when it began.
  const bool homeUp = ui->home && ui->home->gameObject()->activeInHierarchy() && ui->OpenPopups().empty();
  homeFor_ = homeUp ? homeFor_ + dt : 0;
  boosterFor_ = ui->booster && ui->booster->IsOpen() ? boosterFor_ + dt : 0;
  playFor_ = gm->eStateGamePlay == EStateGamePlay::Play && gm->MapControllerActive() ? playFor_ + dt : 0;
  doorFor_ = ui->door && ui->door->gameObject()->activeInHierarchy() && !(ui->home && ui->home->gameObject()->activeInHierarchy())
                 ? doorFor_ + dt
                 : 0;
  winFor_ = ui->win && ui->win->isBlock && ui->win->IsOpen() ? winFor_ + dt : 0;
  if (homeFor_ > 1.1f) shotsDue_.push_back("home");
  if (boosterFor_ > 0.7f) shotsDue_.push_back("booster");
  if (playFor_ > 6.f) shotsDue_.push_back("play");
  if (ui->door && doorFor_ > ui->door->duration + 0.6f) shotsDue_.push_back("door");
  if (winFor_ > 2.0f) shotsDue_.push_back("win");  // the balance has counted up

  if (wait_ > 0) {
    wait_ -= dt;
    return;
  }
  if (AdOnScreen(p)) return;
  if (Popups(p)) return;
  if (homeUp) {
    StopSteering(p);
    Home(p);
    return;
  }
  if (gm->eStateScene == EStateScene::ScenePlay) Run(p, dt);
  else StopSteering(p);
}

void AutoPlay::AfterTick(Platform& p) {
  for (const std::string& name : shotsDue_) Shot(p, name);
  shotsDue_.clear();
}

void AutoPlay::Shot(Platform& p, const std::string& name) {
  if (o_.shots.empty() || shotTaken_[name]) return;
  shotTaken_[name] = true;
  std::error_code ec;
  std::filesystem::create_directories(o_.shots, ec);
  std::string file = (std::filesystem::path(o_.shots) / (name + ".png")).string();
  if (!p.render().SaveScreenshot(file)) LogWarning("autoplay: could not write " + file);
}
