# A Slurm cluster of one node, private to one test: munged, slurmctld and
# slurmd of Debian's packages run from a folder of their own (config, key,
# spool, state, logs, sockets, free ports), as the user running the test, and
# are stopped when the test ends, however it ends. Sourced by a test script.
#
#   cluster_start FOLDER   starts it (the test must call cluster_stop on exit)
#   cluster_stop           stops what cluster_start started, by process id
# After cluster_start, SLURM_CONF names the config, so sbatch, squeue and
# scancel talk to this cluster only.

cluster_pids=()

# A TCP port nobody listens on now.
free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

cluster_start() {
    local folder=$1 user host node cpus
    user=$(id -un)
    # slurmctld knows itself by the machine's short name.
    host=$(hostname -s)
    node=velmor-node
    cpus=$(nproc)
    mkdir -p "$folder"/{state,spool,log}
    # Others may reach munge's socket (as munged wants), not read the folder.
    chmod 711 "$folder"

    # munge: a key of our own; the daemon listens on a socket in the folder.
    dd if=/dev/urandom of="$folder/munge.key" bs=1024 count=1 status=none
    chmod 600 "$folder/munge.key"
    /usr/sbin/munged --foreground --force --key-file="$folder/munge.key" \
        --socket="$folder/munge.socket" --pid-file="$folder/munged.pid" \
        --log-file="$folder/log/munged.log" --seed-file="$folder/munged.seed" \
        >"$folder/log/munged.out" 2>&1 &
    cluster_pids+=($!)

    cat >"$folder/slurm.conf" <<CONF
ClusterName=velmortest
SlurmctldHost=$host(127.0.0.1)
SlurmUser=$user
SlurmdUser=$user
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$folder/munge.socket
StateSaveLocation=$folder/state
SlurmdSpoolDir=$folder/spool
SlurmctldPidFile=$folder/slurmctld.pid
SlurmdPidFile=$folder/slurmd.pid
SlurmctldLogFile=$folder/log/slurmctld.log
SlurmdLogFile=$folder/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
MpiDefault=none
SwitchType=switch/none
ReturnToService=2
MailProg=/bin/true
SlurmctldTimeout=30
SlurmdTimeout=30
NodeName=$node NodeHostname=localhost NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=farm Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
    export SLURM_CONF=$folder/slurm.conf

    # The daemons stay in the foreground (-D) so their ids are ours; -c: no
    # state from an earlier run.
    /usr/sbin/slurmctld -D -c -f "$SLURM_CONF" >"$folder/log/slurmctld.out" 2>&1 &
    cluster_pids+=($!)
    /usr/sbin/slurmd -D -N "$node" -f "$SLURM_CONF" >"$folder/log/slurmd.out" 2>&1 &
    cluster_pids+=($!)

    # Ready when the node takes jobs.
    local tries
    for tries in $(seq 1 150); do
        if sinfo -h -N -o '%T' 2>/dev/null | grep -qE '^(idle|mixed|allocated)'; then
            return 0
        fi
        sleep 0.2
    done
    echo "the private Slurm cluster did not come up; its logs:" >&2
    tail -n 20 "$folder"/log/* >&2
    return 1
}

cluster_stop() {
    local pid
    # slurmd first (it ends the job steps it runs), then the controller,
    # then munge.
    for ((i = ${#cluster_pids[@]} - 1; i >= 0; i--)); do
        pid=${cluster_pids[i]}
        kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${cluster_pids[@]}"; do
        for _ in $(seq 1 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    cluster_pids=()
}
