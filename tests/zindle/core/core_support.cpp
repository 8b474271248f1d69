#include "core_support.h"

#include "platform/keyboard.h"
#include "platform/mouse.h"

Probe::Probe() { DesignText("probe"); }

std::string Probe::Hooks() const {
  std::string s;
  for (const auto& h : hooks) s += (s.empty() ? "" : " ") + h;
  return s;
}

std::shared_ptr<Probe> MakeProbe(int x, int y, int w, int h) {
  auto p = std::make_shared<Probe>();
  p->SetPixelLayout(x, y, w, h);
  p->Clicked = [q = p.get()] { ++q->clicks; };
  p->HoverChanged = [q = p.get()] { ++q->hoverChanges; };
  return p;
}

Stage::Stage(int w, int h) : window("core", w, h, mojo::WindowFlags::Hidden) {
  window.AddChildView(&view);
  window.LayoutTree();  // the app view fills the window
  view.AddUIPage(page);
  view.CheckSize(view.Width(), view.Height());
  // A first move inside the window: the platform's enter goes to the app view now, not
  // into the first scripted event.
  ui.Move(1, 1);
  ResetCounts();
}

Stage::~Stage() {
  window.RemoveChildView(&view);
  mojo::Mouse.Reset();
  mojo::Keyboard.Reset();
  if (app.KeyView() == page.get()) app.KeyView(nullptr);
}

std::shared_ptr<Probe> Stage::Add(int x, int y, int w, int h) {
  auto p = MakeProbe(x, y, w, h);
  page->AddControl(p);
  Layout();
  return p;
}

void Stage::Layout() { page->LayoutControls(); }
