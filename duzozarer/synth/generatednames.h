// Every name the X-list macros make, written out so that a name met in a failing test or a
// stack trace is found by a search of the sources. tests/duzozarer/synth/generatednames_test.cpp
// expands the lists again and fails unless these tables hold exactly the names they make.
#pragma once

namespace audio {

// void Voice::<name>(double v) and float Voice::<name>() const, the parameters of the
// control-input table by name: declared by AUDIO_VOICE_PARAM in voice.h and defined by
// AUDIO_DEFINE_PARAM in voicenamed.cpp, each of AUDIO_ENVELOPE_PARAMS (modulation.h) for
// Env1..Env3 and each of AUDIO_LFO_PARAMS for LFO1..LFO3.
inline constexpr const char* VOICE_MODULATION_NAMES[] = {
    "Voice::Env1Delay",   "Voice::Env1Attack",  "Voice::Env1Decay",   "Voice::Env1Sustain",
    "Voice::Env1Release", "Voice::Env1Level",   "Voice::Env2Delay",   "Voice::Env2Attack",
    "Voice::Env2Decay",   "Voice::Env2Sustain", "Voice::Env2Release", "Voice::Env2Level",
    "Voice::Env3Delay",   "Voice::Env3Attack",  "Voice::Env3Decay",   "Voice::Env3Sustain",
    "Voice::Env3Release", "Voice::Env3Level",   "Voice::LFO1Hold",    "Voice::LFO1Rate",
    "Voice::LFO1Depth",   "Voice::LFO1Height",  "Voice::LFO1Offset",  "Voice::LFO1Env1",
    "Voice::LFO2Hold",    "Voice::LFO2Rate",    "Voice::LFO2Depth",   "Voice::LFO2Height",
    "Voice::LFO2Offset",  "Voice::LFO2Env1",    "Voice::LFO3Hold",    "Voice::LFO3Rate",
    "Voice::LFO3Depth",   "Voice::LFO3Height",  "Voice::LFO3Offset",  "Voice::LFO3Env1",
};

// void Voice::Torvo<control>(double code): declared by AUDIO_VOICE_TORVO in voice.h and defined
// by AUDIO_DEFINE_TORVO in voicenamed.cpp, for each of AUDIO_TORVO_VALUE_CONTROLS and
// AUDIO_TORVO_SWITCH_CONTROLS (torvocontrols.h).
inline constexpr const char* VOICE_TORVO_NAMES[] = {
    "Voice::TorvoVolume",
    "Voice::TorvoVolume2",
    "Voice::TorvoTuning",
    "Voice::TorvoRootNote",
    "Voice::TorvoRes",
    "Voice::TorvoRef",
    "Voice::TorvoPortamentoSpeed",
    "Voice::TorvoPitchBend",
    "Voice::TorvoPan",
    "Voice::TorvoNoise",
    "Voice::TorvoNoiseTune",
    "Voice::TorvoMix",
    "Voice::TorvoLoopStart",
    "Voice::TorvoLoopMix",
    "Voice::TorvoLoopEnd",
    "Voice::TorvoStartSegment",
    "Voice::TorvoFilter",
    "Voice::TorvoFeedback",
    "Voice::TorvoEnhance",
    "Voice::TorvoEcho",
    "Voice::TorvoDelay",
    "Voice::TorvoDelayOut",
    "Voice::TorvoDelayIn",
    "Voice::TorvoBoost",
    "Voice::TorvoBitz",
    "Voice::TorvoBTune",
    "Voice::TorvoStereo",
    "Voice::TorvoPortamento",
    "Voice::TorvoLoop",
    "Voice::TorvoLoopX",
};

// void Synth::SetTorvo<control>(int n, double code) and int Synth::GetTorvo<control>(int n)
// const: declared by AUDIO_DECLARE_SET_GET in synth.h and defined by AUDIO_DEFINE_SET_GET in
// synth_torvo.cpp, for each of AUDIO_TORVO_VALUE_CONTROLS and AUDIO_TORVO_SWITCH_CONTROLS.
inline constexpr const char* SYNTH_TORVO_NAMES[] = {
    "Synth::SetTorvoVolume",
    "Synth::GetTorvoVolume",
    "Synth::SetTorvoVolume2",
    "Synth::GetTorvoVolume2",
    "Synth::SetTorvoTuning",
    "Synth::GetTorvoTuning",
    "Synth::SetTorvoRootNote",
    "Synth::GetTorvoRootNote",
    "Synth::SetTorvoRes",
    "Synth::GetTorvoRes",
    "Synth::SetTorvoRef",
    "Synth::GetTorvoRef",
    "Synth::SetTorvoPortamentoSpeed",
    "Synth::GetTorvoPortamentoSpeed",
    "Synth::SetTorvoPitchBend",
    "Synth::GetTorvoPitchBend",
    "Synth::SetTorvoPan",
    "Synth::GetTorvoPan",
    "Synth::SetTorvoNoise",
    "Synth::GetTorvoNoise",
    "Synth::SetTorvoNoiseTune",
    "Synth::GetTorvoNoiseTune",
    "Synth::SetTorvoMix",
    "Synth::GetTorvoMix",
    "Synth::SetTorvoLoopStart",
    "Synth::GetTorvoLoopStart",
    "Synth::SetTorvoLoopMix",
    "Synth::GetTorvoLoopMix",
    "Synth::SetTorvoLoopEnd",
    "Synth::GetTorvoLoopEnd",
    "Synth::SetTorvoStartSegment",
    "Synth::GetTorvoStartSegment",
    "Synth::SetTorvoFilter",
    "Synth::GetTorvoFilter",
    "Synth::SetTorvoFeedback",
    "Synth::GetTorvoFeedback",
    "Synth::SetTorvoEnhance",
    "Synth::GetTorvoEnhance",
    "Synth::SetTorvoEcho",
    "Synth::GetTorvoEcho",
    "Synth::SetTorvoDelay",
    "Synth::GetTorvoDelay",
    "Synth::SetTorvoDelayOut",
    "Synth::GetTorvoDelayOut",
    "Synth::SetTorvoDelayIn",
    "Synth::GetTorvoDelayIn",
    "Synth::SetTorvoBoost",
    "Synth::GetTorvoBoost",
    "Synth::SetTorvoBitz",
    "Synth::GetTorvoBitz",
    "Synth::SetTorvoBTune",
    "Synth::GetTorvoBTune",
    "Synth::SetTorvoStereo",
    "Synth::GetTorvoStereo",
    "Synth::SetTorvoPortamento",
    "Synth::GetTorvoPortamento",
    "Synth::SetTorvoLoop",
    "Synth::GetTorvoLoop",
    "Synth::SetTorvoLoopX",
    "Synth::GetTorvoLoopX",
};

// float Synth::GetTorvo<control>Val(int n) const: declared by AUDIO_DECLARE_VAL in synth.h and
// defined by AUDIO_DEFINE_VAL in synth_torvo.cpp, for each of AUDIO_TORVO_VALUE_CONTROLS.
inline constexpr const char* SYNTH_TORVO_VAL_NAMES[] = {
    "Synth::GetTorvoVolumeVal",
    "Synth::GetTorvoVolume2Val",
    "Synth::GetTorvoTuningVal",
    "Synth::GetTorvoRootNoteVal",
    "Synth::GetTorvoResVal",
    "Synth::GetTorvoRefVal",
    "Synth::GetTorvoPortamentoSpeedVal",
    "Synth::GetTorvoPitchBendVal",
    "Synth::GetTorvoPanVal",
    "Synth::GetTorvoNoiseVal",
    "Synth::GetTorvoNoiseTuneVal",
    "Synth::GetTorvoMixVal",
    "Synth::GetTorvoLoopStartVal",
    "Synth::GetTorvoLoopMixVal",
    "Synth::GetTorvoLoopEndVal",
    "Synth::GetTorvoStartSegmentVal",
    "Synth::GetTorvoFilterVal",
    "Synth::GetTorvoFeedbackVal",
    "Synth::GetTorvoEnhanceVal",
    "Synth::GetTorvoEchoVal",
    "Synth::GetTorvoDelayVal",
    "Synth::GetTorvoDelayOutVal",
    "Synth::GetTorvoDelayInVal",
    "Synth::GetTorvoBoostVal",
    "Synth::GetTorvoBitzVal",
    "Synth::GetTorvoBTuneVal",
    "Synth::GetTorvoStereoVal",
};

}  // namespace audio
