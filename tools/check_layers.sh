#!/usr/bin/env bash
# Only platform/ may include SDL, OpenGL or OpenAL headers; the synthesizer's audio
# device code is the one exception.
cd "$(dirname "$0")/.."
bad=$(grep -rnE '#include\s*[<"](SDL|GL/|AL/|al\.h|alc\.h|SDL2/)' --include='*.cpp' --include='*.h' \
  zindle duzozarer marrowfest tests bench fuzz tools 2>/dev/null | grep -v '^duzozarer/synth/audiodevice\.' )
if [ -n "$bad" ]; then
  echo "Platform headers included outside platform/:"; echo "$bad"; exit 1
fi
echo "layers: ok"
