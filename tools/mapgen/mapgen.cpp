// Builds the world map asset from its text sources:
//   mapgen <source folder> <map file> [<contact sheet png>]
// The sources are templates.txt and world.txt; a source that does not hold together stops
// the build with the first fault found.
#include <memory>
#include <string>

#include "platform/pixmap.h"
#include "platform/strings.h"
#include "tools/mapgen/contactsheet.h"
#include "tools/mapgen/mapsource.h"
#include "zindle/fontmap.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    mojo::Print("usage: mapgen <source folder> <map file> [<contact sheet png>]");
    return 2;
  }
  const std::string dir = argv[1];
  mapgen::Source source;
  std::string error;
  if (!mapgen::ReadTemplates(dir + "/templates.txt", source, error) ||
      !mapgen::ReadWorld(dir + "/world.txt", source, error) || !mapgen::Check(source, error)) {
    mojo::Print("mapgen: " + error);
    return 1;
  }
  zindle::FontMap map(nullptr, nullptr);
  mapgen::Fill(source, map);
  if (!map.Save(argv[2])) return 1;
  if (argc > 3 && !mapgen::DrawWorld(source)->Save(argv[3])) return 1;
  return 0;
}
