# bash completion for gavrix-scan
_gavrix_scan() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  case $prev in
    --format)
      mapfile -t COMPREPLY < <(compgen -W "tsv json" -- "$cur")
      return ;;
    --ini)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return ;;
    --game)
      mapfile -t COMPREPLY < <(compgen -W "HL1 HL2 CS15 CS16 CSS CZ DOD DODS GMOD TF TF2" -- "${cur^^}")
      return ;;
    --region)
      mapfile -t COMPREPLY < <(compgen -W "0 1 2 3 4 5 6 7 255" -- "$cur")
      return ;;
    --port|--delay|--wait|--master|--filter|--steam-key|--steam-api|--country)
      COMPREPLY=()
      return ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "--broadcast --no-broadcast --port --hltv --old --delay --wait --ini
      --country --details --master --region --filter --game --steam-key --steam-api --no-cache --steam-favorites --steam-history
      --format --version --help" -- "$cur")
  else
    mapfile -t COMPREPLY < <(compgen -A hostname -- "$cur")
  fi
}
complete -F _gavrix_scan gavrix-scan
