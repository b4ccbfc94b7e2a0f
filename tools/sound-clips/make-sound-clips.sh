#!/usr/bin/env bash
# Makes the game's sound clips: short spoken cues that tell the operator the next step, a boing,
# a win fanfare and a short beep. Needs espeak-ng and sox (apt-get install espeak-ng sox).
# Writes small WAV files (11,025 Hz, mono, 16-bit) into game/sounds/clips/; the build embeds
# whatever lies there. Run it again only to change a clip, then commit the WAVs.
set -euo pipefail

out="$(cd "$(dirname "$0")/../.." && pwd)/game/sounds/clips"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

readonly rate=11025
to_clip() {  # to_clip <input wav> <clip name> [extra sox effects...]
  local input="$1" name="$2"
  shift 2
  sox "$input" -r "$rate" -c 1 -b 16 -e signed-integer "$out/$name.wav" "$@" \
    silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse norm -1
}

speak() {  # speak <clip name> <words>
  local name="$1" words="$2"
  espeak-ng -v en-us -s 150 -p 55 -a 160 -w "$work/$name.raw.wav" "$words"
  to_clip "$work/$name.raw.wav" "$name"
}

speak PlayBingo "Let's play bingo!"
speak PleaseWait "Please wait."
speak ClickCardSound "Click on number of cards."
speak SelectCardsSound "Select the number of cards."
speak ClickPlayersSound "Click on number of players."
speak SelectPlayersSound "Select the number of players."
speak GeneratingCardsSound "Generating cards."
speak ClickWild "Click on wild number."
speak ClickComputerNumberSound "Click on computer number."

# A boing: a falling, then wobbling tone that dies away.
sox -n -r "$rate" -c 1 "$work/boing.wav" synth 0.55 sine 520-140 \
  tremolo 11 60 fade q 0.005 0.55 0.35
to_clip "$work/boing.wav" Boing

# The win fanfare: a rising major arpeggio and a held chord, then "Bingo!".
notes=(523.25 659.25 783.99 1046.5)
parts=()
for i in "${!notes[@]}"; do
  sox -n -r "$rate" -c 1 "$work/note$i.wav" synth 0.14 square "${notes[$i]}" \
    vol 0.35 fade q 0.005 0.14 0.03
  parts+=("$work/note$i.wav")
done
sox -n -r "$rate" -c 1 "$work/chord.wav" synth 0.6 square 523.25 square 659.25 square 783.99 \
  remix - vol 0.3 fade q 0.01 0.6 0.25
espeak-ng -v en-us -s 140 -p 70 -a 180 -w "$work/bingo-word.raw.wav" "Bingo!"
sox "$work/bingo-word.raw.wav" -r "$rate" -c 1 "$work/bingo-word.wav"
sox "${parts[@]}" "$work/chord.wav" "$work/bingo-word.wav" "$work/fanfare.wav"
to_clip "$work/fanfare.wav" bingosound

# The system beep: a short plain tone, under the name the sound player gives its beep.
sox -n -r "$rate" -c 1 "$work/beep.wav" synth 0.18 sine 880 vol 0.5 fade q 0.005 0.18 0.02
to_clip "$work/beep.wav" beep

ls -l "$out"
