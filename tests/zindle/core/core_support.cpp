/*
 * Builds probes whose callbacks count on the probe itself, and lays the page out after adding one
 * so its rectangle is set.
 */
#include "core_support.h"

Probe::Probe() { DesignText("probe"); }

std::string Probe::Hooks() const {
  std::string s;
  for (const auto& h : hooks) s += (s.empty() ? "" : " ") + h;
  return s;
}

std::shared_ptr<Probe> MakeProbe(int x, int y, int w, int h) {
  auto p = std::make_shared<Probe>();
  p->SetPixelLayout(x, y, w, h);
  // Captures a raw pointer, as a shared_ptr held in the probe's own callback would keep it alive
  // forever.
  p->Clicked = [q = p.get()] { ++q->clicks; };
  p->HoverChanged = [q = p.get()] { ++q->hoverChanges; };
  return p;
}

std::shared_ptr<Probe> Stage::Add(int x, int y, int w, int h) {
  auto p = MakeProbe(x, y, w, h);
  page->AddControl(p);
  Layout();
  return p;
}
