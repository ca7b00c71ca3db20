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
    --port|--delay|--wait|--country)
      COMPREPLY=()
      return ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "--broadcast --no-broadcast --port --hltv --old --delay --wait --ini
      --country --details --format --version --help" -- "$cur")
  else
    mapfile -t COMPREPLY < <(compgen -A hostname -- "$cur")
  fi
}
complete -F _gavrix_scan gavrix-scan
