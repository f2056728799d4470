#!/usr/bin/env bash
# A tour of the game played headless, for anyone without a display: the main menu, a stage won with thrown
# blocks, the pistol, the rocket launcher, the bat, the grab, and a stage lost. Writes a picture of each
# part and one video of the whole tour into OUT.
# usage: scripts/demo.sh GAME_BINARY OUT   (run under xvfb-run where there is no display)
set -euo pipefail

game=${1:?the game binary}
out=${2:?the folder to write}
root=$(cd "$(dirname "$0")/.." && pwd)
scripts="$root/tests/e2e/scripts"

# name : script : seconds to play : second of the part's own picture
tour=(
  "1-blocks-win:$scripts/win_with_block.json:9:8.9"
  "2-pistol:$scripts/pistol_wins_stage1.json:5:2.5"
  "3-rocket:$scripts/rocket_at_dummy.json:3.3:2.4"
  "4-bat:$scripts/bat_swipe.json:3.1:2.6"
  "5-grab:$scripts/grab_throw.json:5.6:2.8"
  "6-loss:$root/scripts/demo/loss.json:14:13.9"
)

rm -rf "$out"
mkdir -p "$out/frames"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Pictures at the reference screen: the scripts point at 1920 x 1080 pixels. The video is scaled down.
frame=0
for part in "${tour[@]}"; do
  IFS=: read -r name script seconds pictureAt <<<"$part"
  echo "demo: $name"
  film="$scratch/film-$name"
  "$game" --headless --seed 1 --window 1920x1080 --seconds "$seconds" --script "$script" \
    --data-dir "$scratch/data-$name" --film "$film" --dump-state "$out/$name.json"
  pictures=("$film"/*.png)
  # The part's picture: the film's frame at that second, or its last.
  pick=$(awk -v s="$pictureAt" 'BEGIN { printf "%05d", s * 10 }')
  if [ -f "$film/$pick.png" ]; then cp "$film/$pick.png" "$out/$name.png"; else cp "${pictures[-1]}" "$out/$name.png"; fi
  # The main menu, as the first part opens on it.
  if [ "$frame" -eq 0 ]; then cp "$film/00004.png" "$out/0-menu.png"; fi
  for p in "${pictures[@]}"; do
    mv "$p" "$(printf '%s/frames/%05d.png' "$out" "$frame")"
    frame=$((frame + 1))
  done
done

ffmpeg -y -loglevel error -framerate 10 -i "$out/frames/%05d.png" -vf scale=960:540 -c:v libx264 -pix_fmt yuv420p -movflags +faststart \
  "$out/tour.mp4"
rm -rf "$out/frames"
echo "demo: $(ls "$out"/*.png | wc -l) pictures and tour.mp4 ($frame frames, $((frame / 10)) s) in $out"
